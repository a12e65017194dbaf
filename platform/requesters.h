// The standard requesters a person answers. One interface so that tests can script the
// answers while every other part of the GUI stays real.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ruru::platform {

// YesNoDefaultNo: Yes and No with No the default, for a question whose Yes cannot be taken back.
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
// Closing a box counts as Cancel (No for the Yes/No boxes).
enum class MessageAnswer { Ok, Yes, No, Cancel };

// The button Enter presses: Ok, or Yes but for YesNoDefaultNo.
MessageAnswer DefaultAnswer(MessageButtons buttons);
// What closing the box answers.
MessageAnswer ClosingAnswer(MessageButtons buttons);

struct Requesters {
    virtual ~Requesters() = default;
    // Owned by the program's front window.
    virtual MessageAnswer MessageBox(std::string_view title, std::string_view text,
                                     MessageButtons buttons) = 0;
    // filter: "Description (*.ext)|*.ext". Returns the chosen path, empty when cancelled.
    virtual std::string OpenFileRequester(std::string_view title, std::string_view startFolder,
                                          std::string_view filter) = 0;
    virtual std::string SaveFileRequester(std::string_view title, std::string_view startFolder,
                                          std::string_view filter) = 0;
    // Returns the chosen folder with a trailing separator, empty when cancelled.
    virtual std::string FolderRequester(std::string_view prompt, std::string_view startFolder) = 0;
    // Enter confirms; Esc and the close box cancel (empty result).
    virtual std::string TextRequester(std::string_view title, std::string_view prompt,
                                      std::string_view defaultText) = 0;
};

struct Gui;
// The Qt dialogs, owned by the program's front window of `gui`.
std::unique_ptr<Requesters> CreateQtRequesters(Gui& gui);

} // namespace ruru::platform
