#pragma once

// Lets a host answer the component's modal questions itself, as its automation does: while such
// answers are installed, no box or dialog waits on the screen for a person.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace halvenrow {

// A host's answers. A method that has no answer to give throws Error: the component's handler
// that asked stops there and shows the failure.
class HostPrompts {
public:
    virtual ~HostPrompts() = default;

    // A question with the buttons Yes and No (the construction's save question); true for Yes.
    virtual bool answerYesNo(const QString& text, const QString& title) = 0;
    // The colour dialog: red + 256 × green + 65536 × blue, or nothing for Cancel.
    virtual std::optional<int32_t> chooseColour() = 0;
    // A message with an OK button alone; an empty title when it has none of its own.
    virtual void acknowledge(const QString& text, const QString& title) = 0;
    // The spoken-text editor of the given caption, which opens with the clicked button's text:
    // the text to accept with OK in its place (line breaks as "\n"), or nothing for Cancel.
    virtual std::optional<QString> editText(const QString& caption) = 0;
};

// Installs the host's answers in the component now loaded; nullptr gives the questions back to
// the screen. Throws Error when no component is loaded.
void installHostPrompts(std::unique_ptr<HostPrompts> prompts);

} // namespace halvenrow
