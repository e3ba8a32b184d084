// The masking of log and trace lines: the login token's own value wherever and however it stands,
// and the value of every "sign=" query key; everything else is left as it is.

#include "game/net/secret_mask.h"

#include <gtest/gtest.h>

using game::SecretMask;

namespace {

TEST(SecretMask, HidesTheTokenInEveryFormAndTheSignatureAndNothingElse) {
    SecretMask::Clear();
    SecretMask::Add("a/b&c"); // URL-encoded a%2fb%26c, form-encoded a%2Fb%26c
    SecretMask::Add("");      // ignored
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"", ""},
        {"no query at all", "no query at all"},
        {"login answer a/b&c from the SDK", "login answer *** from the SDK"},
        {"a/b&c", "***"},
        {"a/b&ca/b&c", "******"},
        {"http://h/User/Login?g=10&time=1&data=sid%3da%2fb%26c%26pf_id%3d2&sign=0a9f",
         "http://h/User/Login?g=10&time=1&data=sid%3d***%26pf_id%3d2&sign=***"},
        // The token's value where the old masking looked for "sid%3d" just inside the data.
        {"?data=sid%3da%2fb%26c", "?data=sid%3d***"},
        {"?data=ssid%3da%2fb%26c", "?data=ssid%3d***"},
        {"?data=xxsid%3d", "?data=xxsid%3d"},
        {"s", "s"},
        {"form accountName=x&sid=a%2Fb%26c", "form accountName=x&sid=***"},
        // A signature ends where the digest ends, also inside a log line.
        {"http://h/x?a=1&sign=deadBEEF01 HTTP/1.1 500", "http://h/x?a=1&sign=*** HTTP/1.1 500"},
        {"http://h/x?sign=ab&sign=cd", "http://h/x?sign=***&sign=***"},
        {"http://h/x?design=ab&xsign=cd&sign=", "http://h/x?design=ab&xsign=cd&sign="},
        {"sign=ab at the very start", "sign=ab at the very start"},
        // A token the network layer never sent is no secret of ours.
        {"?data=sid%3dother%26pf_id%3d2", "?data=sid%3dother%26pf_id%3d2"},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretMask::Apply(c.text), c.masked) << c.text;
    SecretMask::Clear();
    EXPECT_EQ(SecretMask::Apply("a/b&c"), "a/b&c");
}

TEST(SecretMask, ALongerTokenIsHiddenWholeWhenAShorterOneIsItsStart) {
    SecretMask::Clear();
    SecretMask::Add("tok");
    SecretMask::Add("token-2");
    EXPECT_EQ(SecretMask::Apply("token-2 then tok"), "*** then ***");
    SecretMask::Clear();
}

} // namespace
