"""The browsers the page's tests drive: Debian's Chromium through Selenium
and chromium-driver, and Firefox ESR through its own remote protocol
(Marionette), each headless, each with a new empty profile."""

import base64
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
# A helper's own build can be tested by naming its page.
PAGE = pathlib.Path(os.environ.get("ZEMRAS_WEB_PAGE", ROOT / "build" / "web" / "zemras.html"))
SCREENSHOTS = PAGE.parent / "screenshots"


def page_url():
    if not PAGE.is_file():
        raise FileNotFoundError(f"{PAGE} is not built: make web")
    return PAGE.as_uri()


def chromium(width=1280, height=800, profile=None, downloads=None):
    """A headless Chromium that keeps its network log (the DevTools
    protocol's Network events) and its console; a profile given is kept
    (the page's stored work with it), downloads go to a folder given."""
    profile = profile or tempfile.mkdtemp(prefix="zemras-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if downloads:
        options.add_experimental_option("prefs", {"download.default_directory": str(downloads),
                                                  "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.zemras_profile = profile
    return driver


def close(driver):
    driver.quit()
    shutil.rmtree(driver.zemras_profile, ignore_errors=True)


def open_page(driver):
    """Opens the page from the disk and waits until its core is loaded."""
    driver.get(page_url())
    WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))


def requested_urls(driver):
    """Every URL asked for since the last call, from the browser's network
    log, but for the browser's own pages (chrome://, its new tab): the
    page's own, and whatever else a page asked for."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        params = message["params"]
        if params.get("documentURL", "").startswith("chrome:"):
            continue
        # A data: URL is the page's own content: its start is enough to read.
        urls.append(params["request"]["url"][:80])
    return urls


def type_into(driver, element_id, text):
    """Replaces a field's text as a person does: select all, type."""
    field = driver.find_element(By.ID, element_id)
    field.click()
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.DELETE)
    if text:
        field.send_keys(text)
    return field


def screenshot(driver, name):
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    path = SCREENSHOTS / f"{name}.png"
    driver.save_screenshot(str(path))
    return path


class Firefox:
    """Firefox ESR headless, driven over Marionette (length-prefixed JSON
    on a local port), which needs nothing beyond the browser itself."""

    def __init__(self, width=1280, height=800):
        self.profile = tempfile.mkdtemp(prefix="zemras-firefox-")
        self.port = _free_port()
        # The profile's own settings: this port, no first-run pages.
        pathlib.Path(self.profile, "user.js").write_text(
            f'user_pref("marionette.port", {self.port});\n'
            'user_pref("browser.shell.checkDefaultBrowser", false);\n'
            'user_pref("browser.startup.homepage_override.mstone", "ignore");\n'
            'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n')
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profile, "--marionette"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.next_id = 0
        self.socket = self._connect()
        self._receive()  # the greeting
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def _connect(self):
        deadline = time.monotonic() + 60
        while True:
            try:
                return socket.create_connection(("127.0.0.1", self.port), timeout=60)
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise
                time.sleep(0.2)

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            length += self.socket.recv(1)
        size = int(length[:-1])
        body = b""
        while len(body) < size:
            body += self.socket.recv(size - len(body))
        return json.loads(body)

    def command(self, name, parameters):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        _, _, error, result = self._receive()
        if error:
            raise RuntimeError(f"{name}: {error}")
        return result

    def script(self, source, *args):
        return self.command("WebDriver:ExecuteScript", {"script": source, "args": list(args)})["value"]

    def open_page(self):
        self.command("WebDriver:Navigate", {"url": page_url()})
        deadline = time.monotonic() + 30
        while self.script("return document.body.dataset.ready") != "true":
            if time.monotonic() > deadline:
                raise TimeoutError("the page's core did not load in Firefox")
            time.sleep(0.1)

    def screenshot(self, name):
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        path = SCREENSHOTS / f"{name}.png"
        path.write_bytes(base64.b64decode(self.command("WebDriver:TakeScreenshot", {})["value"]))
        return path

    def close(self):
        try:
            self.command("Marionette:Quit", {})
        except (OSError, RuntimeError):
            pass
        self.socket.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]
