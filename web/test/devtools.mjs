// A small client of the Chrome DevTools protocol over a pipe (--remote-debugging-pipe): the
// browser reads commands from its file descriptor 3 and writes answers and events to 4, each a
// JSON text ended by a zero byte. Enough to drive one page of headless Chromium.

import { spawn } from 'node:child_process';

export class Browser {
  /** Starts `binary` with `args`; its own output goes to `log` (a function taking text). */
  constructor(binary, args, log = () => {}) {
    this.process = spawn(binary, [...args, '--remote-debugging-pipe'], {
      stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'],
    });
    this.process.stdout.on('data', (d) => log(String(d)));
    this.process.stderr.on('data', (d) => log(String(d)));
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => this.process.on('exit', (code, signal) => resolve({ code, signal })));
    this.exited.then(({ code, signal }) => {
      for (const { reject } of this.waiting.values()) reject(new Error(`the browser exited (${code ?? signal})`));
      this.waiting.clear();
    });
    let pending = Buffer.alloc(0);
    this.process.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1))
        this.receive(JSON.parse(pending.subarray(0, end).toString('utf8')));
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  /** Sends a command (to a page's session when `sessionId` is given); resolves with its result. */
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.process.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  /** Calls `listener(message)` for every event. */
  on(listener) {
    this.listeners.push(listener);
  }

  /** Opens a page and attaches to it; resolves with a Page. */
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // it may be gone already
    }
    const quit = await Promise.race([this.exited, new Promise((r) => setTimeout(() => r(null), 5000))]);
    if (!quit) this.process.kill('SIGKILL');
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  /** Calls `listener(method, params)` for every event of this page. */
  on(listener) {
    this.browser.on((m) => {
      if (m.sessionId === this.sessionId) listener(m.method, m.params);
    });
  }

  /** The value of a JavaScript expression in the page (awaited when it is a promise). */
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  /** Waits until `expression` is true in the page, at most `seconds`; resolves with its value. */
  async waitFor(expression, seconds, what = expression) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const value = await this.evaluate(`(() => { try { return ${expression}; } catch { return undefined; } })()`);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  /** Loads `url` and resolves once its load event has fired. */
  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const listener = (method) => method === 'Page.loadEventFired' && resolve();
      this.on(listener);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }
}
