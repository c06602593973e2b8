/*
 * Publishes objects derived from a parameter's description by adding them to the model's
 * dictionary under the id plus a suffix. A view is just a non-owning facet on the description
 * itself, while a limit is a wrapper with its own description, tied to the source's accessors and
 * change event. Both limit functions walk one table and share the steps that describe and file a
 * wrapper. They differ in whether writes reach the source and in the range they give the limit.
 */
#include "Zelvo/SkinEngine/ModelDerivedObjects.h"

#include "Zelvo/DataModel/CaptureValueWrapper.h"
#include "Zelvo/SkinEngine/ModelFacets.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <cfloat>
#include <string>

namespace Zelvo {
namespace SkinEngine {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace {

// The facet refers to info itself, not to a copy, so info must outlive the view. A null id leaves
// the suffix alone as the name.
bool AddInfoView(IConstParamInfo& info, const char* id, const char* suffix, ISkinDynamicObjectsDictionary& objects)
{
    Runtime::CDynamicObject* view = new Runtime::CDynamicObject;
    AddFacet<IConstParamInfo>(*view, info);
    return objects.Add((std::string(id != nullptr ? id : "") + suffix).c_str(), view, 1);
}

// One limit: which bit asks for it, its suffix, the name suffix of its description and the
// description's accessors.
struct CLimit
{
    int flag;
    const char* suffix;
    const char* nameSuffix;
    float (IConstParamInfo::*get)() const;
    // Used by ExposeEditableParamLimits alone; the read-only limits are built from get.
    void (IParamInfo::*set)(float);
};

const CLimit kLimits[] = {
    {eExposeDefault, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {eExposeMin, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {eExposeMax, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

// A copy of source named with the limit's suffix; the minimum and maximum limits default to the
// value they read.
void DescribeLimit(CParamInfo& description, const IConstParamInfo& source, const CLimit& limit)
{
    // The copy comes first, since the name and default set afterwards must replace the copied
    // ones. For a source "Gain" with range 2 to 8 and default 5, the minimum limit becomes "Gain
    // Min" with default 2, while the default limit keeps the copied 5.
    description.CopyFrom(source);
    std::string limitName(source.GetName() != nullptr ? source.GetName() : "");
    limitName += limit.nameSuffix;
    description.SetName(limitName.c_str());
    if (limit.flag != eExposeDefault)
        description.SetDefault((source.*limit.get)());
}

// Files the wrapper under id + suffix; the model owns it and disconnects it before it destroys
// the description it reads. A name that is taken destroys it.
template <class Wrapper>
bool PublishLimit(ISkinModel& model, const char* id, const CLimit& limit, Wrapper* wrapper)
{
    const std::string name = std::string(id != nullptr ? id : "") + limit.suffix;
    if (!model.GetObjects().Add(name.c_str(), CreateValueFacets(*wrapper), 1))
    {
        // The model has not been given the wrapper yet, so it must be deleted here.
        delete wrapper;
        return false;
    }
    model.AddDisconnect(wrapper, 1);
    return true;
}

} // namespace

bool ExposeParamInfo(IConstParamInfo& info, const char* id, ISkinDynamicObjectsDictionary& objects)
{
    return AddInfoView(info, id, ".info", objects);
}

bool ExposeCurveAxisInfos(DataModel::Objects::IConstCurveInfo& info, const char* id,
                          ISkinDynamicObjectsDictionary& objects)
{
    // Stops at the first name that is taken: if ".x_info" fails, ".y_info" is not tried. The limit
    // functions below carry on instead.
    return AddInfoView(info.GetXInfo(), id, ".x_info", objects) && AddInfoView(info.GetYInfo(), id, ".y_info", objects);
}

bool ExposeSurfaceAxisInfos(DataModel::Objects::IConstSurfaceInfo& info, const char* id,
                            ISkinDynamicObjectsDictionary& objects)
{
    return AddInfoView(info.GetXInfo(), id, ".x_info", objects) &&
           AddInfoView(info.GetYInfo(), id, ".y_info", objects) && AddInfoView(info.GetZInfo(), id, ".z_info", objects);
}

// Publishes the limits whose bits are set in flags; with none set it does nothing and returns
// true.
bool ExposeParamLimits(ISkinModel& model, const char* id, IConstParamObject& parameter, int flags)
{
    typedef DataModel::TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, float,
                                                 Core::IEventProvider>
        CLimitWrapper;
    IConstParamInfo& source = parameter.GetInfo();
    bool result = true;
    for (const CLimit& limit : kLimits)
    {
        if ((flags & limit.flag) == 0)
            continue;
        CLimitWrapper* wrapper =
            new CLimitWrapper(&source, limit.get, &source.GetInfoChangedEvent(), nullptr, nullptr);
        CParamInfo& description = wrapper->GetEditableInfo();
        DescribeLimit(description, source, limit);
        // A read-only minimum or maximum gets a range of one point, taken at publication: a source
        // of 2 to 8 gives 2 to 2 for ".min" and 8 to 8 for ".max". The default limit keeps 2 to 8.
        if (limit.flag == eExposeMin)
            description.SetMax(source.GetMin());
        else if (limit.flag == eExposeMax)
            description.SetMin(source.GetMax());
        // PublishLimit stands before the && so that it still runs after an earlier limit has
        // failed.
        result = PublishLimit(model, id, limit, wrapper) && result;
    }
    return result;
}

bool ExposeEditableParamLimits(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam& parameter,
                               int flags)
{
    typedef DataModel::TCaptureValueWrapper<IParamInfo, IConstParamInfo, CParamInfo, float, float, Core::IEventProvider>
        CLimitWrapper;
    CParamInfo& source = parameter.GetParamInfo();
    bool result = true;
    for (const CLimit& limit : kLimits)
    {
        if ((flags & limit.flag) == 0)
            continue;
        // Passing limit.set is what lets a write to the limit change the parameter's own
        // description.
        CLimitWrapper* wrapper = new CLimitWrapper(&source, limit.get, limit.set, nullptr, nullptr,
                                                   &source.GetInfoChangedEvent(), nullptr, nullptr);
        CParamInfo& description = wrapper->GetEditableInfo();
        DescribeLimit(description, source, limit);
        // The copied range would confine a writable limit to the parameter's present bounds, so it
        // is opened to every finite float; a maximum of 8 can then be raised to 20.
        description.SetMin(-FLT_MAX);
        description.SetMax(FLT_MAX);
        result = PublishLimit(model, id, limit, wrapper) && result;
    }
    return result;
}

} // namespace SkinEngine
} // namespace Zelvo
