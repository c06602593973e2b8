#pragma once

// Which names the consumers of a skin model refer to. A first pass over a skin or model file
// notes every id that widgets, links and formulas name; when an object is then registered, the
// model publishes only the faces somebody uses: the object under its id, its description under
// id + ".info" (a curve's or surface's axes under ".x_info", ".y_info", ".z_info") and a
// parameter's default, minimum and maximum under ".default", ".min" and ".max".
//
// Names are exact ids or patterns holding "*", which stands for any run of characters (the ids
// that collection items build from their item variable). Matching is case-sensitive. Patterns
// come from files and every query walks them, so their cost is bounded: a pattern is matched in
// time linear in the lengths of name and pattern; the exposure keeps at most
// SkinLimits::kMaxExposurePatterns patterns of at most kMaxExposurePatternLength characters, and
// an id longer than kMaxPatternMatchedIdLength is referenced only when it was noted exactly. A
// pattern beyond the bounds is reported once as a warning and makes every name count as
// referenced, so the model publishes everything (as it does for a file read in one pass) rather
// than leave the items' references unbound.

#include "Zelvo/Core/IMessageLog.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

// The faces of an object to publish, as the flag queries return them.
enum EExposureFlags
{
    // The object itself, under its id.
    eExposeObject = 1,
    // Its description: ".info"; for curves and surfaces the axis descriptions.
    eExposeInfo = 2,
    // A parameter's ".default", ".min" and ".max".
    eExposeDefault = 4,
    eExposeMin = 8,
    eExposeMax = 16,
    eExposeAll = 31
};

class ISkinModelExposure
{
public:
    // Notes a referenced name (null: the empty name); a name already noted is not added twice.
    virtual void AddReference(const char* name) = 0;
    // Bits eExposeObject to eExposeMax for the id of a parameter.
    virtual int GetParamFlags(const char* id) const = 0;
    // eExposeObject or 0, for strings and actions.
    virtual int GetStringFlags(const char* id) const = 0;
    // eExposeObject, and eExposeInfo for ".x_info" or ".y_info".
    virtual int GetCurveFlags(const char* id) const = 0;
    // eExposeObject, and eExposeInfo for ".x_info", ".y_info" or ".z_info".
    virtual int GetSurfaceFlags(const char* id) const = 0;
    // The name was noted, or matches a noted pattern.
    virtual bool IsReferenced(const char* name) const = 0;
    virtual ~ISkinModelExposure() {}
};

class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
    // log (may be null) receives the warning about refused patterns.
    explicit CSkinModelExposure(Core::IMessageLog* log = nullptr) : messageLog(log) {}

    void SetMessageLog(Core::IMessageLog* log) { messageLog = log; }

    void AddReference(const char* name) override;
    int GetParamFlags(const char* id) const override;
    int GetStringFlags(const char* id) const override;
    int GetCurveFlags(const char* id) const override;
    int GetSurfaceFlags(const char* id) const override;
    bool IsReferenced(const char* name) const override;

private:
    // A noted pattern, cut at its stars into literal pieces, each with the table that finds it
    // in one pass over a name.
    class CPattern
    {
    public:
        explicit CPattern(const std::string& text);
        // name holds no "*".
        bool Matches(const std::string& name) const;

    private:
        // The first position at or after from where piece i occurs in name, or npos.
        std::size_t Find(const std::string& name, std::size_t from, std::size_t end, std::size_t i) const;

        std::vector<std::string> pieces;
        std::vector<std::vector<std::size_t> > fallbacks;
    };

    bool IsReferencedId(const std::string& id) const;
    bool IsReferenced(const std::string& id, const char* suffix) const;
    void RefusePattern(const char* pattern);

    std::set<std::string> names;
    std::map<std::string, CPattern> patterns;
    // "*" was noted, or a pattern was refused.
    bool everything = false;
    bool refusalReported = false;
    Core::IMessageLog* messageLog;
};

} // namespace SkinEngine
} // namespace Zelvo
