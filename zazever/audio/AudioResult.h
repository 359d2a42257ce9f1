#pragma once
// Result codes of the engine's audio layer (`AudioSystem`, `AudioSound`, `AudioChannel`).
// Every call returns one; 0 is success. The clock prints them in its error lines.
enum AudioResult {
    AUDIO_OK = 0,
    AUDIO_ERR_INVALID_PARAM = 1,        // a null pointer, or a count or channel offset out of range
    AUDIO_ERR_NOT_INITIALISED = 2,      // the system's init has not succeeded yet
    AUDIO_ERR_ALREADY_INITIALISED = 3,
    AUDIO_ERR_FILE_NOT_FOUND = 4,       // the file does not open
    AUDIO_ERR_FORMAT = 5,               // the bytes hold no MP3 audio that decodes
    AUDIO_ERR_NO_FREE_CHANNEL = 6,      // every channel of the system holds a sound
    AUDIO_ERR_CHANNEL_STOPPED = 7,      // the channel was stopped and holds no sound
};
