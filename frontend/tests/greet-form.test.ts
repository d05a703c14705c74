// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import page from "../index.html?raw";

type Invoke = (cmd: string, args?: Record<string, unknown>, options?: unknown) => Promise<unknown>;

let invoke: ReturnType<typeof vi.fn<Invoke>>;
let contentLoaded: () => void;

// Loads the page's markup and a fresh copy of its script, holding back the
// script's DOMContentLoaded handler so each test decides when it runs.
async function loadPage(prepare: (doc: Document) => void = () => {}): Promise<void> {
  document.documentElement.innerHTML = new DOMParser().parseFromString(page, "text/html").documentElement.innerHTML;
  prepare(document);
  invoke = vi.fn<Invoke>();
  window.__KEEL_BRIDGE__ = { invoke: invoke as never };
  const handlers: EventListener[] = [];
  vi.spyOn(window, "addEventListener").mockImplementation((type: string, handler: unknown) => {
    if (type === "DOMContentLoaded") handlers.push(handler as EventListener);
  });
  vi.resetModules();
  await import("../src/main.ts");
  vi.mocked(window.addEventListener).mockRestore();
  expect(handlers).toHaveLength(1);
  contentLoaded = () => handlers[0](new Event("DOMContentLoaded"));
}

function element<T extends HTMLElement>(selector: string): T {
  const found = document.querySelector<T>(selector);
  if (!found) throw new Error(`missing ${selector}`);
  return found;
}

function submitWith(name: string): Event {
  element<HTMLInputElement>("#greet-input").value = name;
  const event = new Event("submit", { cancelable: true });
  element("#greet-form").dispatchEvent(event);
  return event;
}

function deferred(): { promise: Promise<unknown>; resolve: (value: unknown) => void } {
  let resolve: (value: unknown) => void = () => {};
  const promise = new Promise((r) => (resolve = r));
  return { promise, resolve };
}

beforeEach(() => loadPage());
afterEach(() => vi.restoreAllMocks());

describe("greeting form", () => {
  it.each([
    ["Ann", "Hello, Ann! You've been greeted from C++!"],
    ["", "Hello, ! You've been greeted from C++!"],
    ["<img src=x onerror=alert(1)>", "Hello, <img src=x onerror=alert(1)>!"],
  ])("sends %j and shows the reply as plain text", async (name, reply) => {
    contentLoaded();
    invoke.mockResolvedValue(reply);

    const event = submitWith(name);
    await vi.waitFor(() => expect(element("#greet-msg").textContent).toBe(reply));

    expect(event.defaultPrevented).toBe(true);
    expect(invoke).toHaveBeenCalledExactlyOnceWith("greet", { name }, undefined);
    expect(element("#greet-msg").children).toHaveLength(0);
  });

  it.each([
    ["the button", () => element<HTMLButtonElement>("#greet-form button").click()],
    ["Enter in the input", () => element<HTMLFormElement>("#greet-form").requestSubmit()],
  ])("submits through %s without leaving the page", async (_how, submit) => {
    contentLoaded();
    invoke.mockResolvedValue("hi");
    const location = window.location.href;

    submit();
    await vi.waitFor(() => expect(element("#greet-msg").textContent).toBe("hi"));
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(window.location.href).toBe(location);
  });

  it("keeps the reply that arrives last", async () => {
    contentLoaded();
    const first = deferred();
    const second = deferred();
    invoke.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);

    submitWith("one");
    submitWith("two");
    second.resolve("reply two");
    await vi.waitFor(() => expect(element("#greet-msg").textContent).toBe("reply two"));
    first.resolve("reply one");
    await vi.waitFor(() => expect(element("#greet-msg").textContent).toBe("reply one"));
  });

  it.each(["#greet-input", "#greet-msg"])("does nothing but cancel the submission without %s", async (missing) => {
    await loadPage((doc) => doc.querySelector(missing)?.remove());
    contentLoaded();

    const event = new Event("submit", { cancelable: true });
    element("#greet-form").dispatchEvent(event);
    await Promise.resolve();

    expect(event.defaultPrevented).toBe(true);
    expect(invoke).not.toHaveBeenCalled();
  });
});
