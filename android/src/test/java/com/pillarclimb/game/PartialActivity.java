package com.pillarclimb.game;

import java.util.ArrayList;
import java.util.List;

/**
 * An activity of an older app that lacks most of the methods the game calls: the JVM tests check
 * that a missing method gives its default and that the methods that are there still work.
 */
public class PartialActivity {
    private final List<String> calls = new ArrayList<>();

    public boolean isEnableLog() {
        calls.add("isEnableLog()");
        return false;
    }

    public void onGameReady() {
        calls.add("onGameReady()");
    }

    public void showToast(String msg) {
        calls.add("showToast(\"" + msg + "\")");
    }

    public String calls() {
        return String.join("\n", calls);
    }
}
