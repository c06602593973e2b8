// The elements of model files that tie objects together: the five single links, the parameter
// connection and the three multi links. A link has no id of its own: it is always created, owned
// by the model, and its ends are connected by id once the file has been read; an "id" only names
// the properties it publishes.

#include "Zelvo/DataModel/Objects/CaptureObjectLinks.h"
#include "Zelvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Zelvo/DataModel/Objects/CaptureParamToStringLink.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureLinks.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/Math/FunctionsLibrary.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::Objects;
typedef Containers::IConstNamedAttributes IAttributes;

namespace {

bool IsModify(const IAttributes& attributes)
{
    return Containers::IsAttributeEqual(attributes, "trigger_condition", "modify");
}

// Calls use(token) for every ";"-separated id of list.
template <class Use>
void ForEachListedId(const Core::CCharString& list, Use use)
{
    // An empty list means no calls at all, so a link end that names nothing queues no connection.
    if (list.GetLength() == 0)
        return;
    Core::CStringTokenizer tokens(list, ';');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        use(tokens.GetToken().GetString());
}

// The whole text is flags, a width of at most two digits and a precision of at most two.
bool IsNumberFormatBody(const char* text)
{
    // Traced on "+06.2": the flag loop takes '+' and '0', the width loop takes '6', and the point
    // and '2' follow, so the end is reached and the text passes. On "1234" the width loop stops
    // after "12", there is no point, and the leftover "34" makes it fail.
    const char* p = text;
    // The test for 0 has to come first: strchr also finds the terminator of its own list, so
    // without it the loop would accept the end of the text and read past it.
    while (*p != 0 && std::strchr("-+ #0", *p) != nullptr)
        ++p;
    for (int digits = 0; digits < 2 && std::isdigit(static_cast<unsigned char>(*p)); ++digits)
        ++p;
    // The digits after the point may be missing. "5." passes, and printf reads a missing precision
    // as zero.
    if (*p == '.')
    {
        ++p;
        for (int digits = 0; digits < 2 && std::isdigit(static_cast<unsigned char>(*p)); ++digits)
            ++p;
    }
    // Anything left over, such as a second '%' or a conversion letter, refuses the text. This
    // matters because the caller puts it between "%" and "f", which must remain a single
    // conversion of a floating-point number.
    return *p == 0;
}

} // namespace

AggregationFunction ParseMuxFunction(const IAttributes& attributes)
{
    return ReadAggregationFunction(attributes.GetValue("mux_function"));
}

// Returns a new operation that the caller has to delete, or null when the attribute is missing or
// is none of the four signs.
Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveOperation(const IAttributes& attributes)
{
    const char* name = attributes.GetValue("mux_function");
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "+") == 0)
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>;
    if (std::strcmp(name, "-") == 0)
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference>;
    if (std::strcmp(name, "/") == 0)
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Division>;
    if (std::strcmp(name, "*") == 0)
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>;
    return nullptr;
}

// Returns true on every path: a malformed value_format costs only a warning and leaves the
// formatter's number format as it was, while the remaining attributes are still applied.
bool CSkinModelFactory::ReadValueFormat(CParamValueToText& formatter, const IAttributes& attributes)
{
    if (const char* format = attributes.GetValue("value_format"))
    {
        // The empty text needs its own test, because both strchr and IsNumberFormatBody would
        // accept it. The first character is held to a narrower set than the body: '#' is accepted
        // after another flag but not at the start.
        if (*format == 0 || std::strchr(".+- 0123456789", *format) == nullptr || !IsNumberFormatBody(format))
            Log(Core::IMessageLog::eWarning, std::string(parser->GetCurrentElementName()) + ", '" + format
                                                 + "' : Invalid value format. Using default.");
        else
            formatter.SetNumberFormat((std::string("%") + format + "f").c_str(), log);
    }
    if (const char* content = attributes.GetValue("content"))
        formatter.SetTextTemplate(content);
    formatter.SetValueSuffix(Containers::IsAttributeEqual(attributes, "value_suffix", "true"));
    formatter.SetSignificantDigits(Containers::GetIntAttribute(attributes, "significant_digits", -1));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Single links

template <class Link, class... Arguments>
Link* CSkinModelFactory::CreateSingleLink(const IAttributes& attributes, Arguments&... arguments)
{
    // The interface each end is looked up as comes from the return types of the link's own
    // getters, so a new link class works here once its GetSource, SetSource, GetTarget and
    // SetTarget agree on their types. The declval expressions are never evaluated.
    typedef typename std::remove_pointer<decltype(std::declval<Link&>().GetSource())>::type Source;
    typedef typename std::remove_pointer<decltype(std::declval<Link&>().GetTarget())>::type Target;
    Core::CCharString from;
    Core::CCharString to;
    // The ends are read before Charge is called, so an element whose ends cannot be read is not
    // charged and creates nothing.
    if (!ReadLinkEnds(attributes, from, to) || !Charge())
        return nullptr;
    Link* link = new Link(arguments...);
    // The model holds the link from here on. The handlers go on using the plain pointer and must
    // not delete it, even when a later step fails and they return false.
    model->AddDisconnectAndPause(link, 1);
    // Both ends are only queued here, so a link may name an object that is declared further down
    // in the file.
    AddLinkCommand(new TConnectCommand<Link, Source>(*lookupDictionary, *link, &Link::SetSource, from.GetString()));
    AddLinkCommand(new TConnectCommand<Link, Target>(*lookupDictionary, *link, &Link::SetTarget, to.GetString()));
    link->SetTriggerOnModify(IsModify(attributes));
    return link;
}

// Without an id there is nothing to publish and the result passes through unchanged. With an id,
// the mode is exposed only if every earlier step succeeded, and the outcome of exposing it becomes
// the result.
template <class Link>
bool CSkinModelFactory::PublishLinkMode(Link& link, const IAttributes& attributes, bool result)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr)
        return result;
    return result && Publisher().ExposeModeParam(link, id);
}

// False does not mean that no link exists: after a refused formula or a failed property the link
// stays in the model with its connections queued.
bool CSkinModelFactory::OnParamLink(const IAttributes& attributes)
{
    CCaptureParamLink* link = CreateSingleLink<CCaptureParamLink>(attributes);
    if (link == nullptr)
        return false;
    link->SetDiffMode(Containers::IsAttributeEqual(attributes, "mode", "diff"));
    bool result = true;
    // A formula takes precedence: response_curve is read only when the formula attribute is
    // absent, even if the formula turns out to be refused. The variable is called "x" unless the
    // element names another, so "2*x" needs no variable attribute.
    if (const char* formula = attributes.GetValue("formula"))
    {
        const char* variable = attributes.GetValue("variable");
        if (Math::IFunction* function =
                CFormulaFactory().CreateFunctionFromFormula(formula, variable != nullptr ? variable : "x"))
            link->SetTransferFunction(function, 1);
        else
        {
            LogRefusedFormula(attributes.GetValue("id"), formula);
            result = false;
        }
    }
    else
        link->SetResponseCurve(ParseResponseCurve(attributes, "response_curve"));
    // The call stands to the left of && so that it runs even when result is already false.
    // Swapping the operands would leave out the remaining properties after the first failure.
    result = ExposeReverseParam(*link, attributes, nullptr) && result;
    result = ExposeEnabledParam(*link, attributes, nullptr) && result;
    link->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
    return PublishLinkMode(*link, attributes, result);
}

bool CSkinModelFactory::OnParamToStringLink(const IAttributes& attributes)
{
    CCaptureParamToStringLink* link = CreateSingleLink<CCaptureParamToStringLink>(attributes);
    if (link == nullptr)
        return false;
    const bool result = ExposeEnabledParam(*link, attributes, nullptr);
    // The formatter is set up whether or not the enabled property could be exposed; only the
    // returned value reflects that failure.
    return ReadValueFormat(link->GetFormatter(), attributes) && result;
}

bool CSkinModelFactory::OnCurveLink(const IAttributes& attributes)
{
    CCaptureCurveLink* link = CreateSingleLink<CCaptureCurveLink>(attributes);
    if (link == nullptr)
        return false;
    return ExposeEnabledParam(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringLink(const IAttributes& attributes)
{
    CCaptureStringLink* link = CreateSingleLink<CCaptureStringLink>(attributes);
    if (link == nullptr)
        return false;
    return ExposeEnabledParam(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnParamAnimatedLink(const IAttributes& attributes)
{
    // The timer is checked before the link is created, so a model without one neither charges for
    // the element nor queues connections for it.
    System::ITimerProvider* timer = model->GetTimerProvider();
    if (timer == nullptr)
    {
        Log(Core::IMessageLog::eError, "Cannot create animated link: the model has no timer.");
        return false;
    }
    CCaptureParamTimeLink* link = CreateSingleLink<CCaptureParamTimeLink>(attributes, *timer);
    if (link == nullptr)
        return false;
    bool result = ExposeRefreshTimeParam(*link, attributes, "refresh_time_ms");
    // Here -1 marks an absent attribute, so writing "-1" in the file also keeps the link's own
    // duration, whereas 0 is passed on.
    const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
    if (duration != -1)
        link->SetDuration(duration);
    return ExposeEnabledParam(*link, attributes, nullptr) && result;
}

bool CSkinModelFactory::OnParamConnection(const IAttributes& attributes)
{
    Core::CCharString id1;
    Core::CCharString id2;
    if (!ReadConnectionIds(attributes, id1, id2) || !Charge())
        return false;
    CCaptureParamConnection* connection = new CCaptureParamConnection;
    model->AddDisconnectAndPause(connection, 1);
    // Neither end is a mere source: both are requested through the writable interface, so a
    // read-only parameter cannot serve as either one.
    AddLinkCommand(new TConnectCommand<CCaptureParamConnection, IParamObject>(
        *lookupDictionary, *connection, &CCaptureParamConnection::SetParam1, id1.GetString()));
    AddLinkCommand(new TConnectCommand<CCaptureParamConnection, IParamObject>(
        *lookupDictionary, *connection, &CCaptureParamConnection::SetParam2, id2.GetString()));
    connection->SetResponseCurve(ParseResponseCurve(attributes, "response_curve"));
    connection->SetDiffMode(Containers::IsAttributeEqual(attributes, "mode", "diff"));
    // The constraint is on unless the attribute says "false", the reverse of mode and normalized,
    // which have to be asked for.
    connection->SetConstraint(!Containers::IsAttributeEqual(attributes, "constraint", "false"));
    bool result = ExposeReverseParam(*connection, attributes, nullptr);
    result = ExposeEnabledParam(*connection, attributes, nullptr) && result;
    connection->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
    return PublishLinkMode(*connection, attributes, result);
}

// ---------------------------------------------------------------------------------------------
// Multi links

template <class Link>
Link* CSkinModelFactory::CreateMultiLink(const IAttributes& attributes, bool& result)
{
    // Set first so that the null return below also reports failure to the caller.
    result = false;
    // Unlike a single link, a multi link is charged for and created before its ends are read, and
    // it stays in the model if they cannot be.
    if (!Charge())
        return nullptr;
    Link* link = new Link;
    model->AddDisconnectAndPause(link, 1);
    link->SetTriggerOnModify(IsModify(attributes));
    Core::CCharString from;
    Core::CCharString to;
    // A failure here is only remembered and joins the result at the end; whatever ids were read
    // are still queued. With from "a;b" and to "c", three commands result: two that add a source
    // and one that adds a target.
    const bool ends = ReadLinkEnds(attributes, from, to);
    ForEachListedId(from, [&](const char* id) {
        AddLinkCommand(new TConnectCommand<Link, typename Link::TISource>(*lookupDictionary, *link, &Link::AddSource, id));
    });
    ForEachListedId(to, [&](const char* id) {
        AddLinkCommand(new TConnectCommand<Link, typename Link::TITarget>(*lookupDictionary, *link, &Link::AddTarget, id));
    });
    result = ExposeEnabledParam(*link, attributes, nullptr) && ends;
    return link;
}

bool CSkinModelFactory::OnParamMultiLink(const IAttributes& attributes)
{
    bool result = false;
    CMultipleCaptureParamLink* link = CreateMultiLink<CMultipleCaptureParamLink>(attributes, result);
    if (link == nullptr)
        return false;
    link->SetFunction(ParseMuxFunction(attributes));
    link->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
    result = ExposeReverseParam(*link, attributes, nullptr) && result;
    // Presence is tested separately because 0 is a valid limit: trigger_min="0" enables a limit of
    // 0, while a missing attribute leaves the limit untouched.
    if (attributes.GetValue("trigger_min") != nullptr)
    {
        link->EnableTriggerMin(true);
        link->SetTriggerMin(Containers::GetFloatAttribute(attributes, "trigger_min", 0.0f));
    }
    if (attributes.GetValue("trigger_max") != nullptr)
    {
        link->EnableTriggerMax(true);
        link->SetTriggerMax(Containers::GetFloatAttribute(attributes, "trigger_max", 0.0f));
    }
    return result;
}

bool CSkinModelFactory::OnCurveMultiLink(const IAttributes& attributes)
{
    bool result = false;
    CMultipleCaptureCurveLink* link = CreateMultiLink<CMultipleCaptureCurveLink>(attributes, result);
    if (link == nullptr)
        return false;
    // The operation is destroyed when this handler returns, and SetOperation receives it by
    // reference without ownership. A missing or unknown mux_function keeps the link's own
    // operation and is not a failure.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction> > operation(ParseCurveOperation(attributes));
    if (operation != nullptr)
        link->SetOperation(*operation);
    return result;
}

bool CSkinModelFactory::OnStringMultiLink(const IAttributes& attributes)
{
    bool result = false;
    CMultipleCaptureStringLink* link = CreateMultiLink<CMultipleCaptureStringLink>(attributes, result);
    if (link == nullptr)
        return false;
    // A missing attribute reaches SetSeparator as null, not as an empty text.
    link->SetSeparator(attributes.GetValue("separator"));
    return result;
}

} // namespace SkinEngine
} // namespace Zelvo
