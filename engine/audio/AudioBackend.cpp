/*
 * Keeps one process-wide pointer to the installed backend, which installations swap and put back,
 * and numbers each backend as it is constructed.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace {

AudioBackend*& InstalledBackend() {
    static AudioBackend* installed = nullptr;
    return installed;
}

uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

AudioBackend::AudioBackend() : serial(NextSerial()) {}

AudioBackend& AudioBackend::Current() {
    // Constructed on the first call, even when another backend is installed.
    static NullAudioBackend fallback;
    AudioBackend* installed = InstalledBackend();
    return installed ? *installed : fallback;
}

AudioBackendInstallation::AudioBackendInstallation(AudioBackend& backend, MainLoop* loop)
    : previous(InstalledBackend()) {
    InstalledBackend() = &backend;
    if (loop) refresh = loop->AddHook(LoopPhase::EndOfFrame, [] { AudioSource::RefreshAll(); });
}

// Nested installations must end in reverse order, or the pointer to a replaced backend comes back.
AudioBackendInstallation::~AudioBackendInstallation() { InstalledBackend() = previous; }
