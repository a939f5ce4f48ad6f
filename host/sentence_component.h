#pragma once

#include <QString>

#include <functional>

namespace halvenrow {
class HostComponents;
}

namespace halvenrow::host {

// What the host does with a sentence: the text and its sender's identifier.
using SentenceHandler = std::function<void(const QString& text, const QString& sender)>;

// Registers "Interface.Sentence": every instance hands the text it is given to handler.
void registerSentence(HostComponents& components, SentenceHandler handler);

} // namespace halvenrow::host
