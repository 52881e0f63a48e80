package com.vexlo.engine;

import com.vexlo.desktop.Desktop;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/** The engine's own Java helper: safe-area insets, native registration, the per-frame hand-over. */
public final class EngineHelper {
    private EngineHelper() {}

    /** Pixels, in the order bottom, left, right, top; null when the configuration has none. */
    public static int[] getSafeInsets() {
        Desktop.record("getSafeInsets");
        Object v = Desktop.get("safeInsets");
        if (!(v instanceof List)) return null;
        List<?> list = (List<?>) v;
        int[] insets = new int[list.size()];
        for (int i = 0; i < insets.length; i++) {
            Object n = list.get(i);
            insets[i] = n instanceof Number ? ((Number) n).intValue() : 0;
        }
        return insets;
    }

    /** "name signature" of every native method the class declares, for registration by the host. */
    public static String[] nativeMethods(String className) throws ClassNotFoundException {
        Class<?> cls = Class.forName(className.replace('/', '.'));
        List<String> out = new ArrayList<>();
        for (Method m : cls.getDeclaredMethods()) {
            if (!Modifier.isNative(m.getModifiers())) continue;
            StringBuilder sig = new StringBuilder("(");
            for (Class<?> p : m.getParameterTypes()) sig.append(descriptor(p));
            sig.append(')').append(descriptor(m.getReturnType()));
            out.add(m.getName() + " " + sig);
        }
        return out.toArray(new String[0]);
    }

    /** Called by the engine once per frame, on its main thread. */
    public static int runPending() {
        return Desktop.runPending();
    }

    private static String descriptor(Class<?> c) {
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        return "L" + c.getName().replace('.', '/') + ";";
    }
}
