#pragma once

// Helpers of the skin engine tests: a temporary folder to write skin files into, handlers that
// record the elements they receive, and the messages of a log as comparable texts.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SkinTest {

// A folder of its own below the system's temporary folder, removed with everything in it.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "skin-XXXXXX").string();
        const char* made = mkdtemp(&pattern[0]);
        EXPECT_NE(nullptr, made);
        root = pattern + "/";
    }
    ~CTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder, ending with "/".
    const std::string& Root() const { return root; }
    std::string Path(const std::string& relative) const { return root + relative; }

    // Writes a file below the folder, making its folders.
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::string root;
};

typedef std::vector<std::string> CEvents;

inline Zelvo::Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    Zelvo::Containers::CNamedAttributes attributes;
    for (const auto& entry : entries)
        attributes.SetValue(entry.first, entry.second);
    return attributes;
}

// "{a=1,b=2}" with the names in byte order; "" for no attribute.
inline std::string FormatAttributes(const Zelvo::Containers::IConstNamedAttributes& attributes)
{
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::vector<std::string> sorted;
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        sorted.push_back(std::string(names->GetValue()) + "=" + attributes.GetValue(names->GetValue()));
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty())
        return "";
    std::string text = "{";
    for (std::size_t i = 0; i < sorted.size(); ++i)
        text += (i > 0 ? "," : "") + sorted[i];
    return text + "}";
}

// Appends "+NAME{attributes}" for each start it handles, and answers result.
class CRecordingStart : public Zelvo::Core::TIArgReturnCommand<bool, const Zelvo::Containers::IConstNamedAttributes&>
{
public:
    CRecordingStart(const std::string& name, CEvents& events, bool result = true)
        : name(name), events(&events), result(result)
    {
    }
    bool Execute(const Zelvo::Containers::IConstNamedAttributes& attributes) override
    {
        events->push_back("+" + name + FormatAttributes(attributes));
        return result;
    }

private:
    std::string name;
    CEvents* events;
    bool result;
};

// Appends "-NAME" for each end it handles.
class CRecordingEnd : public Zelvo::Core::TIReturnCommand<bool>
{
public:
    CRecordingEnd(const std::string& name, CEvents& events) : name(name), events(&events) {}
    bool Execute() override
    {
        events->push_back("-" + name);
        return true;
    }

private:
    std::string name;
    CEvents* events;
};

// A start or end handler calling a member of object.
template <class X>
Zelvo::SkinEngine::CSkinParser::IStartHandler* StartHandler(
    X* object, bool (X::*member)(const Zelvo::Containers::IConstNamedAttributes&))
{
    return new Zelvo::Core::TArgReturnCommand<X, bool, const Zelvo::Containers::IConstNamedAttributes&>(object, member);
}

template <class X>
Zelvo::SkinEngine::CSkinParser::IEndHandler* EndHandler(X* object, bool (X::*member)())
{
    return new Zelvo::Core::TReturnCommand<X, bool>(object, member);
}

inline void RecordElements(Zelvo::SkinEngine::CSkinParser& parser, const std::vector<std::string>& names, CEvents& events)
{
    for (const std::string& name : names)
    {
        parser.RegisterStartHandler(name.c_str(), new CRecordingStart(name, events));
        parser.RegisterEndHandler(name.c_str(), new CRecordingEnd(name, events));
    }
}

// "E: text", "W: text" or "I: text" per message, in order.
inline std::vector<std::string> Messages(const Zelvo::CoreUtilities::CMemMessageLog& log)
{
    static const char* const kinds[] = {"E: ", "W: ", "I: "};
    std::vector<std::string> texts;
    for (const auto& message : log.GetMessages())
        texts.push_back(std::string(kinds[message.type]) + message.text.GetString());
    return texts;
}

} // namespace SkinTest
