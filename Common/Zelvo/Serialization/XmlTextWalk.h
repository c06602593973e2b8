#pragma once

// What one XML text may hold before TinyXML builds a document of it, and the walk that measures a
// text against those bounds. TinyXML parses, prints and destroys element trees recursively, so a
// document nested a few ten thousand levels deep overflows the stack; it checks each attribute of
// an element against all those before it, so one element of a million attributes holds the reader
// for an hour; and every node and attribute costs memory (a 16 MB text of empty comments would
// hold half a gigabyte). Texts from outside (host chunks,
// preset files) are walked with this before TinyXML sees them, and refused at once when they go
// beyond a bound.
//
// Each bound is far above what a document of the product needs: the largest state, a Dual
// instance whose MIDI and automation settings are all its own, holds some 1,400 elements, no
// attribute, 7 levels of nesting and 31 KB of text; a factory bank at most 600 elements. At the
// bounds, a text is read in well under a second (Benchmarks/Serialization).

#include <cstddef>
#include <string>

namespace Zelvo {
namespace Serialization {

// Bytes of one text.
const std::size_t kMaxXmlTextSize = 16u << 20;
// Elements open at once.
const int kMaxXmlNesting = 256;
// Elements of one text.
const int kMaxXmlElements = 1 << 16;
// Nodes of one text that are not elements: texts inside elements, comments, CDATA sections,
// declarations and unknown nodes (text that is only white space is no node).
const int kMaxXmlOtherNodes = 1 << 16;
// Attributes of one element: the writer puts one on an element of the typed layout and one per
// value on a level of the attribute layout.
const int kMaxXmlElementAttributes = 256;
// Attributes of one text.
const int kMaxXmlAttributes = 1 << 16;

// What the walk found, as byte offsets into the text; npos where there is nothing to tell.
struct SXmlTextWalk
{
    static const std::size_t npos = std::string::npos;

    // The first bound the text goes beyond, for a person ("an element holds more than 256
    // attributes"), and the start of the element where it does; empty when the text is within
    // them.
    std::string excess;
    std::size_t excessOffset = npos;
    // Where TinyXML's reading will fail: the start of the node it cannot read, or the end of the
    // text when the text ends inside an element.
    std::size_t failureOffset = npos;
    // What XML does not allow outside the root element and TinyXML takes: a second element, an
    // XML declaration that does not begin the text (after a byte-order mark), and text, after
    // which TinyXML reads nothing more.
    std::size_t secondRootOffset = npos;
    std::size_t misplacedDeclarationOffset = npos;
    std::size_t outsideTextOffset = npos;
};

// Walks a text the way TinyXML's document parser reads it, up to where TinyXML's reading ends or
// the text goes beyond a bound. The text is zero-terminated and followed by the same padding
// TinyXML's parser is given: its readers may step a few bytes past the terminator.
SXmlTextWalk WalkXmlText(const char* text);

// The line and column (from 1) of a byte offset, as an editor shows them: "\n", "\r\n" and a lone
// "\r" end a line, a UTF-8 character and a tab are one column, and a byte-order mark none.
void FindXmlTextPosition(const char* text, std::size_t offset, int& line, int& column);

} // namespace Serialization
} // namespace Zelvo
