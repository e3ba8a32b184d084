package com.pillarclimb.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The activity of the JVM tests: it records every call of the game as text, such as
 * {@code startPay("p1", "0.99", "USD", "o1", "ext")}, and reacts as a test tells it to: it
 * answers inside the call, answers later from a thread of its own, throws, returns a value or
 * returns null.
 */
public class StandInActivity implements PlatformSdk {
    /** Text with an emoji, Chinese and JSON escapes, for the round trips of the tests. */
    public static final String SAMPLE = "\uD83D\uDE00 \u4E2D\u6587 {\"k\":\"a\\\"b\\n\\u00e9\"}";
    /** A lone high surrogate between two letters: no well-formed text. */
    public static final String LONE_SURROGATE = "x\uD800y";

    private static final class Answer {
        final String method;
        final String arg;
        final long delayMillis;

        Answer(String method, String arg, long delayMillis) {
            this.method = method;
            this.arg = arg;
            this.delayMillis = delayMillis;
        }
    }

    private final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private final Map<String, String> lastArguments = new ConcurrentHashMap<>();
    private final Map<String, List<Answer>> inside = new ConcurrentHashMap<>();
    private final Map<String, List<Answer>> later = new ConcurrentHashMap<>();
    private final Map<String, String> results = new ConcurrentHashMap<>();
    private final Map<String, Boolean> nulls = new ConcurrentHashMap<>();
    private final Map<String, Boolean> throwing = new ConcurrentHashMap<>();
    private static final List<Thread> threads = Collections.synchronizedList(new ArrayList<>());

    // --- what the tests set ---

    /** When `method` is called, sends `answer` with `arg` before the call returns. */
    public void answerInside(String method, String answer, String arg) {
        inside.computeIfAbsent(method, k -> new ArrayList<>()).add(new Answer(answer, arg, 0));
    }

    /** When `method` is called, sends `answer` with the sample text before the call returns. */
    public void answerSampleInside(String method, String answer) {
        answerInside(method, answer, SAMPLE);
    }

    /**
     * When `method` is called, sends `answer` with `arg` from another thread, `delayMillis` after
     * the answer before it; the answers of one call come from one thread, in the order set.
     */
    public void answerLater(String method, String answer, String arg, long delayMillis) {
        later.computeIfAbsent(method, k -> new ArrayList<>()).add(new Answer(answer, arg, delayMillis));
    }

    /** What `method` returns, as text ("true", "7", any text). */
    public void returns(String method, String value) {
        results.put(method, value);
    }

    public void returnsSample(String method) {
        results.put(method, SAMPLE);
    }

    public void returnsLoneSurrogate(String method) {
        results.put(method, LONE_SURROGATE);
    }

    public void returnsNull(String method) {
        nulls.put(method, true);
    }

    public void throwsIn(String method) {
        throwing.put(method, true);
    }

    // --- what the tests read ---

    /** Every call so far, one a line. */
    public String calls() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public void clearCalls() {
        calls.clear();
    }

    public boolean sameAsSample(String method) {
        return SAMPLE.equals(lastArguments.get(method));
    }

    /** Waits until the answer threads of every stand-in have sent their answers. */
    public static void awaitAllAnswers() throws InterruptedException {
        List<Thread> running;
        synchronized (threads) {
            running = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : running) t.join();
    }

    // --- the calls ---

    private static String quote(String s) {
        return s == null ? "null" : "\"" + s + "\"";
    }

    private String call(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) text.append(", ");
            text.append(args[i] instanceof String ? quote((String) args[i]) : String.valueOf(args[i]));
        }
        calls.add(text.append(')').toString());
        if (args.length > 0 && args[args.length - 1] instanceof String)
            lastArguments.put(method, (String) args[args.length - 1]);
        if (throwing.containsKey(method)) throw new IllegalStateException("stand-in: " + method + " throws");
        for (Answer a : inside.getOrDefault(method, List.of())) SdkMessages.send(a.method, a.arg);
        List<Answer> queued = later.getOrDefault(method, List.of());
        if (!queued.isEmpty()) {
            List<Answer> mine = new ArrayList<>(queued);
            Thread t = new Thread(() -> {
                for (Answer a : mine) {
                    try {
                        Thread.sleep(a.delayMillis);
                    } catch (InterruptedException e) {
                        return;
                    }
                    SdkMessages.send(a.method, a.arg);
                }
            }, "stand-in answers of " + method);
            threads.add(t);
            t.start();
        }
        return nulls.containsKey(method) ? null : results.get(method);
    }

    private boolean bool(String r) {
        return Boolean.parseBoolean(r);
    }

    private int integer(String r) {
        return r == null ? 0 : Integer.parseInt(r);
    }

    private String text(String method, String r) {
        return r == null && !nulls.containsKey(method) ? "" : r;
    }

    @Override public boolean isEnableLog() { return bool(call("isEnableLog")); }
    @Override public void onGameReady() { call("onGameReady"); }
    @Override public void init(boolean mustInitSuccess) { call("init", mustInitSuccess); }
    @Override public void login(String platform) { call("login", platform); }
    @Override public void logout() { call("logout"); }
    @Override public void share(String shareJson) { call("share", shareJson); }
    @Override public void rateUs() { call("rateUs"); }
    @Override public void openMarketDetailPage() { call("openMarketDetailPage"); }
    @Override public void trackEvent(String eventName, String eventToken) { call("trackEvent", eventName, eventToken); }
    @Override public int getFlavors() { return integer(call("getFlavors")); }
    @Override public String getSdkEnvironment() { return text("getSdkEnvironment", call("getSdkEnvironment")); }

    @Override
    public void startPay(String productCode, String amount, String currency, String gameOrderId, String gameExt) {
        call("startPay", productCode, amount, currency, gameOrderId, gameExt);
    }

    @Override public void queryHistoryOrders() { call("queryHistoryOrders"); }
    @Override public void onCreateRoleSuc(String roleJson) { call("onCreateRoleSuc", roleJson); }
    @Override public void onCreateRoleFail(String eCode, String msg) { call("onCreateRoleFail", eCode, msg); }
    @Override public void onLoginServerSuc(String roleJson) { call("onLoginServerSuc", roleJson); }
    @Override public void onLoginServerFail(String eCode, String msg) { call("onLoginServerFail", eCode, msg); }
    @Override public void updateRoleInfo(String roleJson) { call("updateRoleInfo", roleJson); }
    @Override public void setUserProperty(String propertiesJson) { call("setUserProperty", propertiesJson); }
    @Override public void sensorsTrack(String eventJson) { call("sensorsTrack", eventJson); }
    @Override public void showExitDialog() { call("showExitDialog"); }
    @Override public void closeGame() { call("closeGame"); }
    @Override public void velorLog(String msg) { call("velorLog", msg); }
    @Override public boolean isMobileContected() { return bool(call("isMobileContected")); }
    @Override public boolean isNetworkConnected() { return bool(call("isNetworkConnected")); }
    @Override public boolean isAppInstalled(String packageName) { return bool(call("isAppInstalled", packageName)); }
    @Override public String getBasicInfo() { return text("getBasicInfo", call("getBasicInfo")); }
    @Override public void showRewardedVideo(String placementName) { call("showRewardedVideo", placementName); }
    @Override public void showInterstitial(String placementName) { call("showInterstitial", placementName); }
    @Override public void showOfferwall(String placementName) { call("showOfferwall", placementName); }
    @Override public void createBanner(String placementName, int gravity) { call("createBanner", placementName, gravity); }
    @Override public void destroyBanner() { call("destroyBanner"); }

    @Override
    public String getConfig(String key, String defaultVal) {
        String r = call("getConfig", key, defaultVal);
        return r == null && !nulls.containsKey("getConfig") ? defaultVal : r;
    }

    @Override
    public void mailto(String mailAdress, String subject, String content) {
        call("mailto", mailAdress, subject, content);
    }

    @Override public void showWebDialog(String url, String errorPage) { call("showWebDialog", url, errorPage); }
    @Override public void showTermsOfService() { call("showTermsOfService"); }
    @Override public void showPrivacyPolicy() { call("showPrivacyPolicy"); }
    @Override public void showToast(String msg) { call("showToast", msg); }
    @Override public String getVerifiedSubsOrders() { return text("getVerifiedSubsOrders", call("getVerifiedSubsOrders")); }
    @Override public void finishCapture(String path) { call("finishCapture", path); }
}
