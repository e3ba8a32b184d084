// The engine's web requests in a browser (the page's fetch()), against the browser test's server:
// each case is a request awaited over real frames, its outcome checked as the game would read it.
// Results go to Module.pillarChecks ({name, ok, detail}) and Module.pillarChecksDone.

#include "engine/backend/headless/headless_app.h"
#include "engine/net/web_client.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both strings are copied into JavaScript strings during the call, so callers may pass pointers
// into temporaries.
EM_JS(void, pillar_check_result, (const char* name, int ok, const char* detail), {
    (Module.pillarChecks = Module.pillarChecks || [])
        .push({name : UTF8ToString(name), ok : !!ok, detail : UTF8ToString(detail)});
});
EM_JS(void, pillar_checks_done, (), { Module.pillarChecksDone = true; });
// The size has one byte more than the UTF-8 length for the terminator that stringToUTF8 writes.
// The buffer comes from the module's own heap and belongs to the caller, who must free it.
EM_JS(char*, pillar_check_origin, (), {
    const size = lengthBytesUTF8(location.origin) + 1;
    const text = _malloc(size);
    stringToUTF8(location.origin, text, size);
    return text;
});

// An address on the server that served this page.
std::string Url(const char* path) {
    // The page is asked for its origin once, on the first call, and the JavaScript buffer is freed
    // as soon as it is copied. An origin has no trailing slash, so each path must begin with one.
    static const std::string origin = [] {
        char* text = pillar_check_origin();
        std::string value(text);
        free(text);
        return value;
    }();
    return origin + path;
}

// One request and the judgement of its outcome. The request is made by a function rather than
// stored ready-made, so that nothing is sent until the first frame, after main has set the
// client's limits.
struct Case {
    std::string name;
    std::function<engine::WebRequest()> start;
    std::function<std::string(const engine::WebRequest&)> fault; // empty when the outcome is right
    engine::WebRequest request{};
    bool started = false;
    int64_t startFrame = 0;
};

// State shared by main, the frame callback and the listener for finished requests; it has to live
// as long as the main loop.
struct Checks {
    std::unique_ptr<engine::HeadlessApp> app;
    std::vector<Case> cases;
    int finishedCalls = 0;
    int frames = 0;
};

// Gives an empty string when the condition holds, otherwise a description of what the request
// really returned, with its text cut to 80 bytes to keep the report short.
std::string Expect(bool ok, const std::string& what, const engine::WebRequest& r) {
    if (ok) return {};
    return what + " (status " + std::to_string(r.responseCode()) + ", network error " +
           (r.isNetworkError() ? "yes" : "no") + ", error \"" + r.error() + "\", text \"" +
           r.text().substr(0, 80) + "\")";
}

// Runs once per browser frame. The first run starts all the cases, so they are in flight together
// and share a single deadline; later runs only poll them and step the app until the results can be
// reported.
void Frame(void* data) {
    auto& c = *static_cast<Checks*>(data);
    engine::Engine& engine = c.app->engine();
    bool allDone = true;
    for (Case& k : c.cases) {
        if (!k.started) {
            k.request = k.start();
            k.started = true;
            k.startFrame = engine.clock().frameCount();
        }
        allDone = allDone && k.request.isDone();
    }
    // The app is stepped after the polling, so the frame that finds the last request done still
    // gets one more step before the listener count is read.
    c.app->Step();
    // 60 * 20 is 1200 frames, or 20 seconds at 60 frames a second; a faster display reaches the
    // limit sooner.
    if (!allDone && ++c.frames < 60 * 20) return;
    emscripten_cancel_main_loop();
    for (Case& k : c.cases) {
        // The judge is called only for a finished request; one still pending is reported as a
        // failure of its own.
        std::string fault = k.request.isDone() ? k.fault(k.request) : "no outcome after 20 s";
        pillar_check_result(k.name.c_str(), fault.empty(), fault.c_str());
    }
    // Eight cases give seven expected calls, so a case added here that also never starts a
    // transfer needs this number lowered again.
    const int expected = static_cast<int>(c.cases.size()) - 1; // the refused scheme never starts
    pillar_check_result("every finished transfer is told to the listeners", c.finishedCalls == expected,
                        (std::to_string(c.finishedCalls) + " of " + std::to_string(expected)).c_str());
    pillar_checks_done();
}

} // namespace

int main() {
    // Static because main returns while the loop goes on calling Frame with its address; it also
    // lets the listener below use it without a capture.
    static Checks c;
    engine::HeadlessOptions options;
    options.dataDir = "/tmp/web-client-check";
    c.app = std::make_unique<engine::HeadlessApp>(options);
    auto& web = c.app->engine().Service<engine::WebClient>();
    web.onFinished.push_back([](const engine::WebRequest&) { ++c.finishedCalls; });
    // Far below the 20-second limit in Frame, so that the slow case ends by the client's own
    // time-out. Both limits apply to every case here, so ordinary replies must stay small and
    // quick.
    web.totalTimeout = std::chrono::milliseconds(1500);
    web.maxReplyBytes = 1000;

    using engine::WebRequest;
    c.cases = {
        {"a GET answers with its text", [] { return WebRequest::Get(Url("/check/text")); },
         [](const WebRequest& r) {
             return Expect(r.responseCode() == 200 && !r.failed() && r.text() == "hello from the server\n",
                           "text", r);
         }},
        {"a form post sends the encoded form",
         [] {
             return WebRequest::PostForm(Url("/check/echo"), {{"name", "a b&c"}, {"text", "\xC3\xA9=1"}});
         },
         [](const WebRequest& r) {
             // The echo holds method, content type and body. A space must arrive as %20 rather
             // than +, and the two UTF-8 bytes of the accented letter are escaped one by one.
             return Expect(r.responseCode() == 200 && r.text() == "POST application/x-www-form-urlencoded "
                                                                  "name=a%20b%26c&text=%C3%A9%3D1",
                           "the echo of the form", r);
         }},
        {"an error status is an HTTP error with its text",
         [] { return WebRequest::Get(Url("/check/missing")); },
         [](const WebRequest& r) {
             // An HTTP error still carries the server's text, and its error string is the status
             // line without a reason phrase.
             return Expect(r.isHttpError() && !r.isNetworkError() && r.responseCode() == 404 &&
                               r.text() == "not found\n" && r.error() == "HTTP/1.1 404",
                           "a 404", r);
         }},
        {"a reply over the size limit fails", [] { return WebRequest::Get(Url("/check/big")); },
         [](const WebRequest& r) {
             // The text must be empty: a reply that grows too large is dropped whole, not cut at
             // the limit.
             return Expect(r.isNetworkError() && r.text().empty() &&
                               r.error().find("larger") != std::string::npos,
                           "a failure for size", r);
         }},
        {"a server that does not answer times out", [] { return WebRequest::Get(Url("/check/slow")); },
         [](const WebRequest& r) {
             return Expect(r.isNetworkError() && r.error().find("timed out") != std::string::npos,
                           "a time-out", r);
         }},
        {"a server that cannot be reached is a network error",
         [] { return WebRequest::Get("http://127.0.0.1:9/"); },
         [](const WebRequest& r) {
             // With no reply there is no status, which reads as 0.
             return Expect(r.isNetworkError() && r.responseCode() == 0, "no answer", r);
         }},
        // The test's server counts the visits to where the redirect points: none may come.
        {"a redirect is a failed request and is not followed",
         [] { return WebRequest::Get(Url("/check/moved?data=sid%3dtoken&sign=abc")); },
         [](const WebRequest& r) {
             return Expect(r.failed() && r.text().empty() && r.error().find("redirect") != std::string::npos,
                           "a redirect refused", r);
         }},
        {"only http and https are fetched", [] { return WebRequest::Get("file:///etc/passwd"); },
         [](const WebRequest& r) {
             // Comparing with 0 requires the message to begin with these words, not merely contain
             // them.
             return Expect(r.isNetworkError() && r.text().empty() && r.error().find("only http") == 0,
                           "a refusal", r);
         }},
    };
    // A rate of 0 ties Frame to the browser's animation frames, and false makes this call return
    // instead of simulating an endless loop.
    emscripten_set_main_loop_arg(&Frame, &c, 0, false);
    return 0;
}
