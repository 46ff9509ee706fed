#pragma once

#include "store/DelayedSave.h"

// While it lives, the reader's work made in a window test is written a few
// milliseconds after it changes instead of seconds, so the tests need not
// wait in real time for a write.
class ShortSaveDelays
{
public:
    static constexpr int kDelayMs = 5;
    static constexpr int kLongestDelayMs = 20;

    ShortSaveDelays() { DelayedSave::setStartingDelaysMs(kDelayMs, kLongestDelayMs); }
    ~ShortSaveDelays()
    {
        DelayedSave::setStartingDelaysMs(DelayedSave::kDefaultDelayMs, DelayedSave::kDefaultLongestDelayMs);
    }
    ShortSaveDelays(const ShortSaveDelays &) = delete;
    ShortSaveDelays &operator=(const ShortSaveDelays &) = delete;
};
