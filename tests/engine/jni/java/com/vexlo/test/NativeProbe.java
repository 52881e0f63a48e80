package com.vexlo.test;

/** Natives that the JNI tests export, to check that the host registers them by name. */
public final class NativeProbe {
    private NativeProbe() {}

    public static native int twice(int value);
    public static native String echo_text(String text);
    public static native void notExported();

    public static int callTwice(int value) { return twice(value); }
    public static String callEcho(String text) { return echo_text(text); }

    public static String throwing() { throw new IllegalStateException("thrown on purpose"); }
    public static String nullString() { return null; }
}
