package com.vexlo.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The desktop stand-in for the app's Java side: answers come from a JSON configuration (loaded from the
 * file named by the system property "maple.config", settable by tests), every bridge call is recorded, and
 * scripted outcomes (ads, sign-in, pictures) are delivered to the natives on later frames, on the thread
 * that calls {@link #runPending()} (the engine's main thread).
 */
public final class Desktop {
    private static final Object lock = new Object();
    private static Map<String, Object> config = new LinkedHashMap<>();
    private static final List<Object> calls = new ArrayList<>();
    private static final List<Scheduled> pending = new ArrayList<>();
    private static long frame;

    private static final class Scheduled {
        final long due;
        final String what;
        final Runnable task;

        Scheduled(long due, String what, Runnable task) {
            this.due = due;
            this.what = what;
            this.task = task;
        }
    }

    static {
        String path = System.getProperty("maple.config");
        if (path != null && !path.isEmpty()) {
            try {
                loadConfig(path);
            } catch (RuntimeException e) {
                System.err.println("maple: " + e.getMessage());
            }
        }
        scheduleStartOfRun();
    }

    /**
     * What the app does by itself once it runs, on the next frame, as the configuration then scripts it: the
     * analytics SDK's user properties ("thinkingUserProperties": true), the install referrer, the push token
     * ("pushToken"), the analytics id ("analyticsId": true), the open ad and a deep link ("deepLink": {"url",
     * "frame"}, delivered on that frame from now). Runs once at start; tests call it again for a new run.
     */
    public static void scheduleStartOfRun() {
        schedule(1, "thinking user properties", com.vexlo.maple.Maple::initThinkingUserPropertiesIfScripted);
        schedule(1, "install referrer", com.vexlo.maple.Maple::reportInstallReferrerIfScripted);
        schedule(1, "push token", com.vexlo.maple.Maple::trackFirebaseTokenIfScripted);
        schedule(1, "analytics id", com.vexlo.maple.Maple::trackFirebaseAnalyticsIdIfScripted);
        schedule(1, "open ad", com.vexlo.ad.OpenAd::showIfScripted);
        Object link = get("deepLink");
        if (link instanceof Map && ((Map<?, ?>) link).get("url") instanceof String) {
            final String url = (String) ((Map<?, ?>) link).get("url");
            Object at = ((Map<?, ?>) link).get("frame");
            schedule(at instanceof Number ? ((Number) at).intValue() : 1, "deep link", () -> {
                record("openUrl", url);
                com.vexlo.maple.Maple.openUrl(url);
            });
        }
    }

    private Desktop() {}

    // ---- configuration -------------------------------------------------------------------------------

    /** Replaces the whole configuration with a JSON object; throws IllegalArgumentException when it is not one. */
    public static void setConfig(String json) {
        Object doc = Json.parse(json);
        if (!(doc instanceof Map)) throw new IllegalArgumentException("maple config must be a JSON object");
        @SuppressWarnings("unchecked")
        Map<String, Object> map = (Map<String, Object>) doc;
        synchronized (lock) {
            config = map;
        }
    }

    public static void loadConfig(String path) {
        try {
            setConfig(new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8));
        } catch (IOException e) {
            throw new IllegalArgumentException("cannot read maple config " + path + ": " + e.getMessage());
        }
    }

    /** Sets one value: a dotted path ("intConfig.enable_tutorial") and its JSON text. */
    @SuppressWarnings("unchecked")
    public static void set(String path, String jsonValue) {
        Object value = Json.parse(jsonValue);
        String[] keys = path.split("\\.");
        synchronized (lock) {
            Map<String, Object> map = config;
            for (int i = 0; i < keys.length - 1; i++) {
                Object next = map.get(keys[i]);
                if (!(next instanceof Map)) {
                    next = new LinkedHashMap<String, Object>();
                    map.put(keys[i], next);
                }
                map = (Map<String, Object>) next;
            }
            map.put(keys[keys.length - 1], value);
        }
    }

    /** The value at a dotted path, or null. */
    public static Object get(String path) {
        synchronized (lock) {
            Object value = config;
            for (String key : path.split("\\.")) {
                if (!(value instanceof Map)) return null;
                value = ((Map<?, ?>) value).get(key);
            }
            return value;
        }
    }

    public static String getString(String path) {
        Object v = get(path);
        return v instanceof String ? (String) v : "";
    }

    public static long getLong(String path) {
        Object v = get(path);
        return v instanceof Number ? ((Number) v).longValue() : 0;
    }

    public static double getDouble(String path) {
        Object v = get(path);
        return v instanceof Number ? ((Number) v).doubleValue() : 0.0;
    }

    public static boolean getBool(String path) {
        Object v = get(path);
        return v instanceof Boolean && (Boolean) v;
    }

    // ---- call log ------------------------------------------------------------------------------------

    /** Appends one call: the method name and its arguments in order. */
    public static void record(String method, Object... args) {
        Map<String, Object> call = new LinkedHashMap<>();
        call.put("method", method);
        call.put("args", new ArrayList<>(Arrays.asList(args)));
        synchronized (lock) {
            calls.add(call);
        }
    }

    /** Every call recorded so far, as a JSON array of {"method", "args"}; the log is emptied. */
    public static String takeCalls() {
        synchronized (lock) {
            String text = Json.write(calls);
            calls.clear();
            return text;
        }
    }

    // ---- frame hand-over -----------------------------------------------------------------------------

    /** Runs `task` on the engine thread during the `framesLater`-th following call of runPending. */
    public static void schedule(int framesLater, String what, Runnable task) {
        synchronized (lock) {
            pending.add(new Scheduled(frame + Math.max(1, framesLater), what, task));
        }
    }

    /** Called once per frame by the engine; runs what is due, in scheduling order. Returns how many ran. */
    public static int runPending() {
        List<Scheduled> due = new ArrayList<>();
        synchronized (lock) {
            frame++;
            for (Iterator<Scheduled> it = pending.iterator(); it.hasNext();) {
                Scheduled s = it.next();
                if (s.due <= frame) {
                    due.add(s);
                    it.remove();
                }
            }
        }
        for (Scheduled s : due) {
            try {
                s.task.run();
            } catch (UnsatisfiedLinkError e) {
                // The native side of this callback is not in the process (yet): say so, keep running.
                System.err.println("maple: no native for " + s.what + ": " + e.getMessage());
            } catch (RuntimeException e) {
                System.err.println("maple: " + s.what + " failed: " + e);
            }
        }
        return due.size();
    }

    /** Scheduled deliveries still waiting. */
    public static int pendingCount() {
        synchronized (lock) {
            return pending.size();
        }
    }

    /** Resolves a resource path: "assets/" and relative paths go under the resource root. */
    public static Path resourcePath(String path) {
        String p = path.startsWith("assets/") ? path.substring("assets/".length()) : path;
        if (p.startsWith("/")) return Paths.get(p);
        String root = getString("resourceRoot");
        if (root.isEmpty()) root = System.getProperty("maple.resourceRoot", ".");
        return Paths.get(root, p);
    }

    /** The folder that stands for the app's cache directory. */
    public static Path cacheDir() throws IOException {
        String dir = getString("cacheDir");
        Path path = dir.isEmpty() ? Paths.get(System.getProperty("java.io.tmpdir"), "maple-cache") : Paths.get(dir);
        Files.createDirectories(path);
        return path;
    }
}
