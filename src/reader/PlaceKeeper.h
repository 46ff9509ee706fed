#pragma once

#include "reader/PaneSync.h"

// Keeps the verse at the top of each pane there while the panes change size,
// font or text: made before the change, it brings each pane's verse back to
// its top when it goes. Meanwhile neither pane leads the other.
class KeptPlace
{
public:
    explicit KeptPlace(PaneSync &sync);
    ~KeptPlace();
    KeptPlace(const KeptPlace &) = delete;
    KeptPlace &operator=(const KeptPlace &) = delete;

private:
    PaneSync &m_sync;
    PaneSync::Hold m_hold;
    int m_latin;
    int m_english;
};
