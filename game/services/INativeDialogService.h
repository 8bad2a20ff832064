#pragma once
// The platform's own dialogs that ads use: a short message (a toast on a
// phone) and the exit dialog. Main thread only.

#include <string>

class INativeDialogService {
public:
    virtual ~INativeDialogService() = default;

    // Shown briefly, over everything; it takes no input.
    virtual void ShowMessage(const std::string& text) {}
    // Asks the player whether to leave the game; its Yes ends the run.
    virtual void ShowExitDialog() {}
};
