// `pillarclimb sim --sdk standin --sdk-startup` against the development server: the trace shows the
// start-up chain's calls in their order, the verification request with its token masked, and the
// role reports, with the registration event only while "CREATEROLE" is not set.

#include "tests/e2e/e2e_support.h"
#include "tests/sim/sim_support.h"

#include <gtest/gtest.h>

namespace {

class SimSdkStartup : public ::testing::Test {
protected:
    // The run's SDK calls and web requests: "sdk:init", "request:/User/Login 200", …
    std::vector<std::string> Steps(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {
            "--scene",   "Empty", "--sdk", "standin", "--sdk-startup", "--config", m_server.config().string(),
            "--seconds", "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        const simtest::SimRun run = simtest::Sim(args);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> steps;
        for (const engine::Json& line : run.lines) {
            if (line.contains("sdk")) steps.push_back("sdk:" + line["sdk"].get<std::string>());
            if (line.contains("request")) {
                const std::string url = line["request"]["url"];
                const std::string path = url.substr(url.find('/', 7), url.find('?') - url.find('/', 7));
                steps.push_back("request:" + path + " " +
                                std::to_string(line["request"]["status"].get<int>()));
                EXPECT_NE(url.find("sid%3d***%26"), std::string::npos) << "the token is masked: " << url;
            }
            EXPECT_EQ(line.dump().find("standin-0"), std::string::npos) << "no token in " << line.dump();
        }
        return steps;
    }
    static std::vector<std::string> Chain(const std::vector<std::string>& after) {
        std::vector<std::string> steps = {"sdk:isEnableLog", "sdk:onGameReady", "sdk:init",
                                          "sdk:getBasicInfo"};
        for (int i = 0; i < 24; ++i) steps.push_back("sdk:getConfig");
        for (const char* s :
             {"sdk:login", "sdk:isAppInstalled", "sdk:isAppInstalled", "request:/User/Login 200"})
            steps.push_back(s);
        steps.insert(steps.end(), after.begin(), after.end());
        return steps;
    }

    e2etest::DevServer m_server;
};

TEST_F(SimSdkStartup, TheTraceShowsTheChainTheVerifiedLoginAndTheRegistration) {
    EXPECT_EQ(Steps(), Chain({"sdk:onCreateRoleSuc", "sdk:trackEvent", "sdk:onLoginServerSuc"}));
}

TEST_F(SimSdkStartup, ARoleAlreadyCreatedIsNotRegisteredAgain) {
    EXPECT_EQ(Steps({"--set", "CREATEROLE=str:true"}), Chain({"sdk:onLoginServerSuc"}));
}

} // namespace
