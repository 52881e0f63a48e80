#pragma once

struct JNIEnv_;
typedef JNIEnv_ JNIEnv; // NOLINT: the spelling <jni.h> uses for C++

namespace engine {

/// The game's start hook, defined by the game: creates its application object. The library's load entry
/// calls it once per process, on the thread that loads the library and before the frame loop starts;
/// `env` is that thread's JNI environment, null when the process runs without a VM.
void androidAppInit(JNIEnv* env);

/// The load entry's road without a VM (the desktop's --no-jvm): runs the start hook with a null env.
/// Like the entry itself it acts once per process; returns whether this call ran it.
bool runLoadEntryWithoutVm();

} // namespace engine
