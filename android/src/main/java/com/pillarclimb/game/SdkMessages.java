package com.pillarclimb.game;

/**
 * The way back from the Java side to the game: every answer is a message to a scene object of the
 * game (the SDK bridge, "sdkBridge"), naming a bridge method and passing one text. It may be sent
 * from any thread, also from inside a call of the game; the game delivers it on its main thread in
 * a later frame, in the order of sending.
 */
public final class SdkMessages {
    /** The scene object that takes the SDK's answers. */
    public static final String BRIDGE = "sdkBridge";

    private SdkMessages() {}

    /** Sends an answer to the SDK bridge ("LoginCallBack", "AdCallBack", …). */
    public static void send(String method, String arg) {
        nativeSendMessage(BRIDGE, method, arg);
    }

    /** Implemented by the game's native library (game/sdk/jni/sdk_messages_native.cpp). */
    public static native void nativeSendMessage(String object, String method, String arg);
}
