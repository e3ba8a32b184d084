package com.pillarclimb.game;

/**
 * What the game calls on the app's activity: every method of the table in game/sdk/java_methods.h,
 * with the same names and signatures. The Android activity (a subclass of SDL's SDLActivity)
 * implements it on top of the platform SDK; the JVM tests use a stand-in.
 *
 * <p>Calls come from the game's main thread and must return quickly. Anything that takes time
 * answers later, from any thread, through {@link SdkMessages#send}.
 */
public interface PlatformSdk {
    boolean isEnableLog();

    void onGameReady();

    void init(boolean mustInitSuccess);

    /** @param platform "GP", "FB", "GUEST" or "PT" */
    void login(String platform);

    void logout();

    /** @param shareJson {"sharePlatform":"FB","shareUrl":…,"imgPath":…}, absent texts null */
    void share(String shareJson);

    void rateUs();

    void openMarketDetailPage();

    void trackEvent(String eventName, String eventToken);

    int getFlavors();

    String getSdkEnvironment();

    /** @param amount the price as decimal text ("0.99") */
    void startPay(String productCode, String amount, String currency, String gameOrderId, String gameExt);

    void queryHistoryOrders();

    /** @param roleJson the role, one JSON object with every member */
    void onCreateRoleSuc(String roleJson);

    void onCreateRoleFail(String eCode, String msg);

    void onLoginServerSuc(String roleJson);

    void onLoginServerFail(String eCode, String msg);

    void updateRoleInfo(String roleJson);

    /** @param propertiesJson a JSON object of texts */
    void setUserProperty(String propertiesJson);

    /** @param eventJson {"eventId":…,"properties":{…}} */
    void sensorsTrack(String eventJson);

    void showExitDialog();

    void closeGame();

    void velorLog(String msg);

    boolean isMobileContected();

    boolean isNetworkConnected();

    boolean isAppInstalled(String packageName);

    /** @return a JSON object of device and app facts, or empty text */
    String getBasicInfo();

    void showRewardedVideo(String placementName);

    void showInterstitial(String placementName);

    void showOfferwall(String placementName);

    /** @param gravity Gravity.TOP (48) or Gravity.BOTTOM (80) */
    void createBanner(String placementName, int gravity);

    void destroyBanner();

    /** @return the configured value of key, or defaultVal */
    String getConfig(String key, String defaultVal);

    void mailto(String mailAdress, String subject, String content);

    void showWebDialog(String url, String errorPage);

    void showTermsOfService();

    void showPrivacyPolicy();

    void showToast(String msg);

    /** @return a JSON array of {"productCode":…,"isEffect":true|false} */
    String getVerifiedSubsOrders();

    /** @param path the screenshot the game has written: its data folder, "/" and the file name */
    void finishCapture(String path);
}
