#pragma once
// What the login scene shows of the SDK start-up: the loading bar's target and the durations of
// the chain's steps, which the SDK manager writes as the steps end, and ShowPanel, which it calls
// once the login is verified. The login scene's controller implements it and registers itself
// while it exists; the manager asks for the registered one at every step and, when there is none
// (a run without the login scene), skips that step's part with a log line.
//
//     class LoginScene final : public SceneCtr, public LoginProgress {
//         void OnAwake() override { SceneCtr::OnAwake(); RegisterLoginProgress(); }
//         void ShowPanel(const std::string& userid, int isInstallFacebook) override;
//     };

#include <string>

namespace game {

class LoginProgress {
public:
    /// The progress the bar moves towards: 0.15, 0.3, 0.45 and 0.65 along the chain.
    float target = 0;
    /// Seconds of game time the SDK's initialisation, its login and the login's verification took.
    float sdkInitTime = 0;
    float sdkLoginTime = 0;
    float veriflLoginTime = 0;

    /// The login is verified: the scene reads the player's record and goes on.
    virtual void ShowPanel(const std::string& userid, int isInstallFacebook) = 0;

    /// The registered login scene, or nullptr.
    static LoginProgress* Current();

protected:
    LoginProgress() = default;
    virtual ~LoginProgress();
    LoginProgress(const LoginProgress&) = delete;
    LoginProgress& operator=(const LoginProgress&) = delete;

    /// Makes this the login scene the manager reports to (until it is destroyed).
    void RegisterLoginProgress();
};

} // namespace game
