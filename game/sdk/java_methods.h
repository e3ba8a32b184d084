#pragma once
// Every method the game calls on the Java side's activity, with its JNI descriptor: the one table
// that the bridge, the channels, the traces and android/PlatformSdk.java agree on. The bridge
// names a method as `Java("startPay")`; a name that is not in the table does not compile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

enum class JavaType : uint8_t { Void, Boolean, Int, String };

struct JavaMethod {
    std::string_view name;       ///< as called on the activity ("startPay")
    std::string_view descriptor; ///< JNI descriptor ("(Ljava/lang/String;)V")

    /// What the method returns.
    constexpr JavaType Result() const { return TypeAt(descriptor.substr(descriptor.find(')') + 1)); }
    /// Its parameters, in order.
    std::vector<JavaType> Parameters() const;
    /// Its position in kJavaMethods.
    size_t Index() const;

    static constexpr JavaType TypeAt(std::string_view code) {
        switch (code.empty() ? 'V' : code.front()) {
        case 'Z':
            return JavaType::Boolean;
        case 'I':
            return JavaType::Int;
        case 'L':
            return JavaType::String; // the table holds no other class
        default:
            return JavaType::Void;
        }
    }
};

// clang-format off
inline constexpr std::array kJavaMethods{
    JavaMethod{"isEnableLog",           "()Z"},
    JavaMethod{"onGameReady",           "()V"},
    JavaMethod{"init",                  "(Z)V"},
    JavaMethod{"login",                 "(Ljava/lang/String;)V"},
    JavaMethod{"logout",                "()V"},
    JavaMethod{"share",                 "(Ljava/lang/String;)V"},
    JavaMethod{"rateUs",                "()V"},
    JavaMethod{"openMarketDetailPage",  "()V"},
    JavaMethod{"trackEvent",            "(Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"getFlavors",            "()I"},
    JavaMethod{"getSdkEnvironment",     "()Ljava/lang/String;"},
    JavaMethod{"startPay",              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"queryHistoryOrders",    "()V"},
    JavaMethod{"onCreateRoleSuc",       "(Ljava/lang/String;)V"},
    JavaMethod{"onCreateRoleFail",      "(Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"onLoginServerSuc",      "(Ljava/lang/String;)V"},
    JavaMethod{"onLoginServerFail",     "(Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"updateRoleInfo",        "(Ljava/lang/String;)V"},
    JavaMethod{"setUserProperty",       "(Ljava/lang/String;)V"},
    JavaMethod{"sensorsTrack",          "(Ljava/lang/String;)V"},
    JavaMethod{"showExitDialog",        "()V"},
    JavaMethod{"closeGame",             "()V"},
    JavaMethod{"velorLog",              "(Ljava/lang/String;)V"},
    JavaMethod{"isMobileContected",     "()Z"},
    JavaMethod{"isNetworkConnected",    "()Z"},
    JavaMethod{"isAppInstalled",        "(Ljava/lang/String;)Z"},
    JavaMethod{"getBasicInfo",          "()Ljava/lang/String;"},
    JavaMethod{"showRewardedVideo",     "(Ljava/lang/String;)V"},
    JavaMethod{"showInterstitial",      "(Ljava/lang/String;)V"},
    JavaMethod{"showOfferwall",         "(Ljava/lang/String;)V"},
    JavaMethod{"createBanner",          "(Ljava/lang/String;I)V"},
    JavaMethod{"destroyBanner",         "()V"},
    JavaMethod{"getConfig",             "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
    JavaMethod{"mailto",                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"showWebDialog",         "(Ljava/lang/String;Ljava/lang/String;)V"},
    JavaMethod{"showTermsOfService",    "()V"},
    JavaMethod{"showPrivacyPolicy",     "()V"},
    JavaMethod{"showToast",             "(Ljava/lang/String;)V"},
    JavaMethod{"getVerifiedSubsOrders", "()Ljava/lang/String;"},
    JavaMethod{"finishCapture",         "(Ljava/lang/String;)V"},
};
// clang-format on

/// The method of the table called `name`.
consteval const JavaMethod& Java(std::string_view name) {
    for (const JavaMethod& m : kJavaMethods)
        if (m.name == name) return m;
    throw "not a method of kJavaMethods"; // makes the call site fail to compile
}

} // namespace game
