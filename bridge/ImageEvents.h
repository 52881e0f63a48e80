#pragma once

#include <string>

/// The engine custom events of the Java side's picture answers, dispatched on the main thread.
/// "ImagePickerEvent" carries an ImagePickerEvent*, "ImageSaveEvent" an int* (the code); both point at values
/// that live only during the dispatch: copy what you keep. The codes are the Java side's, passed on unchanged.
inline constexpr const char* kImagePickerEvent = "ImagePickerEvent";
inline constexpr const char* kImageSaveEvent = "ImageSaveEvent";

struct ImagePickerEvent {
    /// The picked file; empty when nothing was picked.
    std::string path;
    int code = 0;
};
