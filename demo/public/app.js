// Imitation of the remote launcher's client: a small single-page app with
// in-page routes (history.pushState), a beta banner and a notice strip that
// close themselves, help and feedback entries, a model preview drawn with
// WebGL, a drop zone in an open shadow root and an upload panel in a
// same-origin frame. What it does is written to window.__demo, so that a
// person (or a test) can see it from the console.
(function () {
  'use strict';

  const demo = {
    loadedAt: Date.now(),
    bannerCloseClicks: 0,
    stripCloseClicks: 0,
    backToWorkbench: null, // { at, openResult }
    helpDocsClicks: 0,
    feedbackClicks: 0,
    webgl: null, // { context, renderer, drawn, centre }
    log: [],
  };
  window.__demo = demo;
  const note = (what) => demo.log.push({ what, at: Date.now(), path: location.pathname });

  const VIEWS = {
    '/p/home': 'view-home',
    '/p/workbench': 'view-workbench',
    '/p/models': 'view-models',
    '/p/files': 'view-files',
    '/p/search': 'view-search',
    '/feedback': 'view-feedback',
  };

  function render() {
    const view = document.getElementById('view');
    const id = VIEWS[location.pathname] || 'view-other';
    view.replaceChildren(document.getElementById(id).content.cloneNode(true));
    for (const link of document.querySelectorAll('.ant-menu a')) {
      link.classList.toggle('is-on', link.getAttribute('href') === location.pathname);
    }
    if (id === 'view-home') drawPreview(document.getElementById('preview'));
    if (id === 'view-search') {
      const q = new URLSearchParams(location.search).get('q') || '';
      document.getElementById('search-summary').textContent = q ? `“${q}” 的结果：3 个模型` : '输入关键字开始搜索';
    }
    if (id === 'view-other') document.getElementById('other-title').textContent = location.pathname;
    const here = document.querySelector(`.ant-menu a[href="${location.pathname}"]`);
    document.getElementById('crumb-here').textContent = here ? here.textContent.trim().slice(1) : document.querySelector('#view h1').textContent;
    note('render ' + location.pathname);
  }

  function go(path) {
    history.pushState({}, '', path);
    render();
  }

  // In-page routes: links marked data-route and the home action buttons.
  document.addEventListener('click', (event) => {
    const link = event.target.closest && event.target.closest('a[data-route]');
    if (link && !event.defaultPrevented) {
      event.preventDefault();
      go(link.getAttribute('href'));
      return;
    }
    const action = event.target.closest && event.target.closest('[data-go]');
    if (action) go(action.getAttribute('data-go'));
  });
  window.addEventListener('popstate', render);

  function wire() {
    // The beta banner and the notice strip close themselves.
    const banner = document.getElementById('beta-banner');
    document.getElementById('banner-close').addEventListener('click', () => {
      demo.bannerCloseClicks += 1;
      banner.style.display = 'none';
      note('banner closed');
    });
    const strip = document.getElementById('notice-strip');
    document.getElementById('strip-close').addEventListener('click', () => {
      demo.stripCloseClicks += 1;
      strip.style.display = 'none';
      note('strip closed');
    });

    // "问题反馈": the app's router moves to its feedback route.
    document.getElementById('feedback-btn').addEventListener('click', () => {
      demo.feedbackClicks += 1;
      go('/feedback');
    });

    // The "新手上路 · 帮助中心" entry has no address: the app fetches where its
    // guide lives, then opens it in a new window.
    document.getElementById('help-docs').addEventListener('click', () => {
      demo.helpDocsClicks += 1;
      setTimeout(() => {
        const result = window.open('/docs/getting-started?from=sidebar', '_blank');
        note('help docs opened: ' + (result === null ? 'null' : typeof result));
      }, 600);
    });

    // "返回工作台": back to the workbench route; the app then announces its
    // release notes in a new window.
    document.getElementById('view').addEventListener('click', (event) => {
      if (!event.target.closest || !event.target.closest('#back-to-workbench')) return;
      const at = Date.now();
      go('/p/workbench');
      const result = window.open('/helpcenter/release-notes', '_blank');
      demo.backToWorkbench = { at, openResult: result === null ? 'null' : typeof result };
      note('back to workbench');
    });
  }

  // A small shaded part (a flanged block) drawn once with WebGL.
  function drawPreview(canvas) {
    if (!canvas) return;
    const state = { context: null, renderer: '', drawn: false, centre: null };
    demo.webgl = state;
    const gl = canvas.getContext('webgl', { preserveDrawingBuffer: true, antialias: true });
    if (!gl) return;
    state.context = 'webgl';
    state.renderer = String(gl.getParameter(gl.RENDERER));
    const dpr = window.devicePixelRatio || 1;
    canvas.width = Math.round(canvas.clientWidth * dpr) || canvas.width;
    canvas.height = Math.round(canvas.clientHeight * dpr) || canvas.height;

    const box = (x0, y0, z0, x1, y1, z1) => {
      const f = [
        [[x1, y0, z0], [x1, y1, z0], [x1, y1, z1], [x1, y0, z1], [1, 0, 0]],
        [[x0, y0, z1], [x0, y1, z1], [x0, y1, z0], [x0, y0, z0], [-1, 0, 0]],
        [[x0, y1, z0], [x0, y1, z1], [x1, y1, z1], [x1, y1, z0], [0, 1, 0]],
        [[x0, y0, z1], [x0, y0, z0], [x1, y0, z0], [x1, y0, z1], [0, -1, 0]],
        [[x0, y0, z1], [x1, y0, z1], [x1, y1, z1], [x0, y1, z1], [0, 0, 1]],
        [[x1, y0, z0], [x0, y0, z0], [x0, y1, z0], [x1, y1, z0], [0, 0, -1]],
      ];
      const out = [];
      for (const [a, b, c, d, n] of f) for (const p of [a, b, c, a, c, d]) out.push(...p, ...n);
      return out;
    };
    const data = new Float32Array([
      ...box(-1.2, -0.25, -0.8, 1.2, 0.05, 0.8),
      ...box(-0.55, 0.05, -0.45, 0.55, 0.85, 0.45),
      ...box(-0.25, 0.85, -0.25, 0.25, 1.05, 0.25),
    ]);
    const vs = `attribute vec3 p; attribute vec3 n; uniform mat4 m; varying vec3 vn;
      void main() { vn = mat3(m) * n; gl_Position = vec4((m * vec4(p, 1.0)).xyz * vec3(0.55, 0.95, 0.3) + vec3(0.0, -0.15, 0.0), 1.0); }`;
    const fs = `precision mediump float; varying vec3 vn;
      void main() { float l = max(dot(normalize(vn), normalize(vec3(0.4, 0.8, 0.6))), 0.0);
        gl_FragColor = vec4(vec3(0.36, 0.55, 1.0) * (0.5 + 0.7 * l), 1.0); }`;
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fs));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return;
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
    const p = gl.getAttribLocation(program, 'p');
    const n = gl.getAttribLocation(program, 'n');
    gl.enableVertexAttribArray(p);
    gl.enableVertexAttribArray(n);
    gl.vertexAttribPointer(p, 3, gl.FLOAT, false, 24, 0);
    gl.vertexAttribPointer(n, 3, gl.FLOAT, false, 24, 12);
    const ay = 0.65, ax = 0.45;
    const cy = Math.cos(ay), sy = Math.sin(ay), cx = Math.cos(ax), sx = Math.sin(ax);
    // Rotation about y, then about x (column-major).
    const m = new Float32Array([
      cy, sx * sy, -cx * sy, 0,
      0, cx, sx, 0,
      sy, -sx * cy, cx * cy, 0,
      0, 0, 0, 1,
    ]);
    gl.uniformMatrix4fv(gl.getUniformLocation(program, 'm'), false, m);
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0.06, 0.09, 0.16, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST);
    gl.drawArrays(gl.TRIANGLES, 0, data.length / 6);
    const px = new Uint8Array(4);
    gl.readPixels(Math.floor(canvas.width / 2), Math.floor(canvas.height / 2), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    state.centre = Array.from(px);
    state.drawn = gl.getError() === gl.NO_ERROR;
  }

  // A drop zone whose content lives in an open shadow root.
  class DropZone extends HTMLElement {
    connectedCallback() {
      if (this.shadowRoot) return;
      const root = this.attachShadow({ mode: 'open' });
      root.innerHTML = `
        <style>
          :host { display: block; max-width: 560px; }
          .zone { display: flex; flex-direction: column; align-items: center; gap: 10px; padding: 18px;
                  border: 1.5px dashed #b8c4e0; border-radius: 10px; background: #fff; }
          button { display: flex; align-items: center; gap: 8px; height: 40px; padding: 0 16px; border: 0;
                   border-radius: 8px; background: #2f6bff; color: #fff; font: inherit; cursor: pointer; }
          img { width: 22px; height: 22px; }
          p { margin: 0; color: #6b7385; font-size: 12px; }
        </style>
        <div class="zone">
          <button type="button" id="shadow-upload"><img id="shadow-icon" src="/icons/upload.svg" alt=""><span id="shadow-label">上传文件</span></button>
          <p>单个文件不超过 500 MB</p>
        </div>`;
    }
  }
  customElements.define('ov-dropzone', DropZone);

  function start() {
    wire();
    render();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
