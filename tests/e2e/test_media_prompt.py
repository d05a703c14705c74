"""Camera and microphone requests are put to the user, and the page gets the
user's answer. The test desktop has no capture device, and the web engine
refuses a request without asking when there is none, so the test executable
gives the engine fake devices (--mock-capture-devices)."""

from harness import AppTestCase, main
from harness.x11 import ACCESSIBLE_ENV, accessible_app

# Asks for the devices as soon as it loads; reports how the request ends.
ASKING_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
window.addEventListener('load', async () => {
  try {
    const stream = await navigator.mediaDevices.getUserMedia(%(constraints)s);
    report({kind: 'answer', granted: stream.getTracks().map(track => track.kind).sort()});
    stream.getTracks().forEach(track => track.stop());
  } catch (e) {
    report({kind: 'answer', refused: e.name});
  }
});
</script></body></html>"""


class MediaPromptTest(AppTestCase):
    def test_request_follows_the_users_answer(self):
        # (case, what the page asks for, the devices the prompt names, the
        # user's answer: a button or a key, how the page's request ends)
        cases = [
            ("microphone denied", "{audio: true}", "your microphone", "Deny", {"refused": "NotAllowedError"}),
            ("microphone allowed", "{audio: true}", "your microphone", "Allow", {"granted": ["audio"]}),
            ("camera allowed", "{video: true}", "your camera", "Allow", {"granted": ["video"]}),
            ("camera denied", "{video: true}", "your camera", "Deny", {"refused": "NotAllowedError"}),
            ("both allowed", "{audio: true, video: true}", "your camera and microphone", "Allow",
             {"granted": ["audio", "video"]}),
            ("prompt dismissed", "{audio: true}", "your microphone", "Escape", {"refused": "NotAllowedError"}),
        ]
        for name, constraints, devices, answer, outcome in cases:
            with self.subTest(name):
                self.server.clear()
                url = self.server.add_page("/", ASKING_PAGE % {"constraints": constraints})
                app = self.launch("--url", url, "--mock-capture-devices", env=ACCESSIBLE_ENV)
                try:
                    self.main_window(app)
                    prompt = accessible_app(self.desktop, app.pid).find("alert", timeout=15)
                    texts = [label.name for label in prompt.descendants("label") if label.name]
                    self.assertIn(f"Allow 127.0.0.1 to use {devices}?", texts)
                    buttons = [button.name for button in prompt.descendants("push button")]
                    self.assertEqual(buttons, ["Deny", "Allow"])
                    if name == "microphone denied":
                        self.snapshot("prompt")
                    # Nothing is decided while the prompt waits for the user.
                    with self.assertRaises(TimeoutError):
                        self.server.wait_report(0.5, "answer")

                    if answer == "Escape":
                        self.desktop.run(["xdotool", "key", "Escape"])
                    else:
                        prompt.find("push button", answer).click()
                    self.assertEqual({k: v for k, v in self.wait_report(app, "answer").items() if k != "kind"},
                                     outcome)
                    self.assertEqual(accessible_app(self.desktop, app.pid).descendants("alert"), [])
                finally:
                    app.stop()


if __name__ == "__main__":
    main()
