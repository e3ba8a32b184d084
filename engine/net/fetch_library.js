// The browser's side of the engine's web requests (linked with --js-library): each transfer is one
// fetch() that never follows a redirect and sends no cookies, given up at its time-out or as soon
// as its reply grows past the size limit. The engine asks for the outcome once a frame
// (web_client_fetch.cpp); nothing here calls into the program.

mergeInto(LibraryManager.library, {
  // Outcomes, as web_client_fetch.cpp reads them.
  $PillarFetch: {
    ANSWERED: 1,
    NO_ANSWER: 2,
    TIMED_OUT: 3,
    TOO_LARGE: 4,
    REDIRECT: 5,
    next: 1,
    answers: 0,
    transfers: {},
  },

  // Starts a transfer and returns its number. `body` is 0 for none, else `bodySize` bytes of a
  // form, sent as application/x-www-form-urlencoded UTF-8.
  pillar_fetch_start__deps: ['$PillarFetch'],
  pillar_fetch_start: function (method, url, body, bodySize, timeoutMs, maxBytes) {
    const id = PillarFetch.next++;
    const transfer = { outcome: 0, order: 0, status: 0, bytes: null, controller: new AbortController() };
    PillarFetch.transfers[id] = transfer;
    const finish = function (outcome, status, bytes) {
      if (transfer.outcome) return;
      clearTimeout(transfer.timer);
      transfer.outcome = outcome;
      transfer.order = ++PillarFetch.answers;
      transfer.status = status;
      transfer.bytes = bytes;
      if (outcome !== PillarFetch.ANSWERED) transfer.controller.abort();
    };
    transfer.timer = setTimeout(function () {
      finish(PillarFetch.TIMED_OUT, 0, null);
    }, timeoutMs);
    const init = {
      method: UTF8ToString(method),
      redirect: 'manual', // an answer that redirects is handed over as it is, never followed
      credentials: 'omit',
      cache: 'no-store',
      signal: transfer.controller.signal,
    };
    if (body) {
      init.body = HEAPU8.slice(body, body + bodySize);
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded;charset=UTF-8' };
    }
    fetch(UTF8ToString(url), init)
      .then(function (response) {
        if (response.type === 'opaqueredirect') return finish(PillarFetch.REDIRECT, 0, null);
        if (!response.body) return finish(PillarFetch.ANSWERED, response.status, new Uint8Array(0));
        const reader = response.body.getReader();
        const chunks = [];
        let size = 0;
        const read = function () {
          return reader.read().then(function (chunk) {
            if (transfer.outcome) return; // timed out meanwhile
            if (chunk.done) {
              const bytes = new Uint8Array(size);
              let at = 0;
              for (const c of chunks) {
                bytes.set(c, at);
                at += c.length;
              }
              return finish(PillarFetch.ANSWERED, response.status, bytes);
            }
            size += chunk.value.length;
            if (size > maxBytes) return finish(PillarFetch.TOO_LARGE, response.status, null);
            chunks.push(chunk.value);
            return read();
          });
        };
        return read();
      })
      .catch(function () {
        finish(PillarFetch.NO_ANSWER, 0, null);
      });
    return id;
  },

  // Writes the transfer's outcome (0 while it runs), the order in which it finished, the answer's
  // status and the reply's size into out[0..3].
  pillar_fetch_outcome__deps: ['$PillarFetch'],
  pillar_fetch_outcome: function (id, out) {
    const transfer = PillarFetch.transfers[id];
    const values = transfer
      ? [transfer.outcome, transfer.order, transfer.status, transfer.bytes ? transfer.bytes.length : 0]
      : [PillarFetch.NO_ANSWER, 0, 0, 0];
    for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = values[i];
  },

  // Copies the reply (as many bytes as pillar_fetch_outcome said) to `to`.
  pillar_fetch_copy__deps: ['$PillarFetch'],
  pillar_fetch_copy: function (id, to) {
    const transfer = PillarFetch.transfers[id];
    if (transfer && transfer.bytes) HEAPU8.set(transfer.bytes, to);
  },

  // Forgets the transfer, stopping it if it still runs.
  pillar_fetch_close__deps: ['$PillarFetch'],
  pillar_fetch_close: function (id) {
    const transfer = PillarFetch.transfers[id];
    if (!transfer) return;
    clearTimeout(transfer.timer);
    if (!transfer.outcome) transfer.controller.abort();
    delete PillarFetch.transfers[id];
  },
});
