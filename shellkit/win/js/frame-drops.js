// Files dragged over a frame of the page go nowhere: the shell's channel,
// which reports file drags, lives in the top-level document only, and the
// engine would otherwise hand the files to the frame's handlers or open
// them. The drag is refused (no drop effect) before any handler of the
// frame's page hears it. Every frame but the top one, document creation.
(function () {
  'use strict';
  if (window === window.top) return;
  const DRAG_EVENTS = ['dragenter', 'dragover', 'dragleave', 'drop'];

  const call = Function.prototype.call.bind(Function.prototype.call);
  const listen = EventTarget.prototype.addEventListener;
  const preventDefault = Event.prototype.preventDefault;
  const stopImmediatePropagation = Event.prototype.stopImmediatePropagation;
  const dataTransferOf = Object.getOwnPropertyDescriptor(DragEvent.prototype, 'dataTransfer').get;
  const typesOf = Object.getOwnPropertyDescriptor(DataTransfer.prototype, 'types').get;
  const setDropEffect = Object.getOwnPropertyDescriptor(DataTransfer.prototype, 'dropEffect').set;
  const indexOf = Array.prototype.indexOf;

  function refuse(event) {
    if (!event.isTrusted) return;
    const transfer = call(dataTransferOf, event);
    if (!transfer || call(indexOf, call(typesOf, transfer), 'Files') < 0) return;
    call(setDropEffect, transfer, 'none');
    call(preventDefault, event);
    call(stopImmediatePropagation, event);
  }
  for (const type of DRAG_EVENTS) call(listen, window, type, refuse, true);
})();
