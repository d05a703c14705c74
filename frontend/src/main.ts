import "./styles.css";
import { invoke } from "./bridge.ts";

let greetInputEl: HTMLInputElement | null = null;
let greetMsgEl: HTMLElement | null = null;

// A refused or failed call is left unhandled on purpose: the paragraph keeps
// its text and the error reaches the console.
async function greet(): Promise<void> {
  if (greetInputEl && greetMsgEl) {
    // textContent, never innerHTML: the reply may echo markup typed by the user.
    greetMsgEl.textContent = await invoke<string>("greet", { name: greetInputEl.value });
  }
}

window.addEventListener("DOMContentLoaded", () => {
  greetInputEl = document.querySelector<HTMLInputElement>("#greet-input");
  greetMsgEl = document.querySelector<HTMLElement>("#greet-msg");
  document.querySelector("#greet-form")?.addEventListener("submit", (event) => {
    event.preventDefault();
    void greet();
  });
});
