// Start page: sends the name typed into the form to the native "greet"
// command and shows the reply.
const { invoke } = window.__SHELL__.core;

let greetInputEl;
let greetMsgEl;

function greet() {
  invoke("greet", { name: greetInputEl.value }).then(
    (reply) => {
      greetMsgEl.textContent = reply;
    },
    () => {
      // A failed call leaves the previous reply on screen.
    },
  );
}

window.addEventListener("DOMContentLoaded", () => {
  greetInputEl = document.querySelector("#greet-input");
  greetMsgEl = document.querySelector("#greet-msg");
  document.querySelector("#greet-form").addEventListener("submit", (event) => {
    event.preventDefault();
    greet();
  });
});
