#pragma once

// The parameter object of a plug-in instance: AAX_CEffectParameters is the base a plug-in derives
// from, AAX_IEffectParameters what the host calls. The host makes the object through the factory
// registered under AAX_eProcPtrID_EffectParameters, may attach its automation delegate, initialises
// it once with its controller (which runs the plug-in's EffectInit), reads and sets parameters,
// saves and restores chunks, and deletes it. All of this happens on the host's main thread.
//
// The base offers the plug-in: a parameter manager that owns the parameters added to it; a packet
// dispatcher that sends a parameter's value to a context field whenever the host delivers one; the
// controller (stem formats, sample rate, latency, packets); the master-bypass identifier; and a
// chunk of its own, 'elck', with the normalized value of every parameter not excluded from it.
//
// Chunk records (ours): `size` is the size in bytes of the whole record, header included. For
// GetChunk the host hands a record of at least the size GetChunkSize reported, with `size` set to
// the bytes it allocated; the plug-in writes no further than that, sets `size` to the bytes it
// filled, and fails when the record is too small. For SetChunk and CompareActiveChunk, `size`
// bytes of the record are readable. Records are at most AAX_kMaxChunkSize bytes.

#include "AAX/AAX.h"
#include "AAX/Parameter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct AAX_SPlugInChunk
{
    uint32_t size;
    // Written by the library and the host, not by the plug-in.
    int32_t version;
    AAX_CTypeID manufacturerID;
    AAX_CTypeID productID;
    AAX_CTypeID plugInID;
    AAX_CTypeID chunkID;
    // Zero-padded.
    char name[32];
    // The chunk's bytes up to the record's size.
    char data[1];
};

enum : uint32_t
{
    AAX_kChunkHeaderSize = 56,
    // Ours.
    AAX_kMaxChunkSize = 64u << 20,
};

static_assert(offsetof(AAX_SPlugInChunk, chunkID) == 20, "chunk identifier at offset 20");
static_assert(offsetof(AAX_SPlugInChunk, data) == AAX_kChunkHeaderSize, "chunk data at offset 56");

// Writes a chunk name into the record's name field: at most 31 bytes, zeros up to the field's end.
inline void AAX_SetChunkName(AAX_SPlugInChunk& chunk, const char* name)
{
    size_t i = 0;
    for (; name != nullptr && i + 1 < sizeof chunk.name && name[i] != '\0'; ++i)
        chunk.name[i] = name[i];
    for (; i < sizeof chunk.name; ++i)
        chunk.name[i] = '\0';
}

// The host's side of an instance, as its parameter object sees it.
class AAX_IController
{
public:
    virtual ~AAX_IController() {}
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetSampleRate(float* sampleRate) const = 0;
    // The delay in samples the plug-in adds to the signal.
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // Queues a packet for a data-in port of the instance's render context; the host delivers it
    // before the next render block. Refused unless the field is a declared data-in port and the size
    // is that port's packet size.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
    // Ours: why the plug-in fails the call the host is making ("the state text is cut short"), or
    // why it answers a compare not equal, for the host to show with that call's result. One line
    // of text for a person, during the call.
    virtual void ReportProblem(const char* description) = 0;
};

class AAX_IEffectParameters
{
public:
    virtual ~AAX_IEffectParameters() {}

    // Once, after the automation delegate (if any) is attached: runs the plug-in's EffectInit.
    virtual AAX_Result Initialize(AAX_IController* controller) = 0;
    virtual AAX_Result SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;

    virtual int32_t GetNumberOfParameters() const = 0;
    virtual const AAX_IParameter* GetParameter(int32_t index) const = 0;
    virtual const AAX_IParameter* FindParameter(const char* identifier) const = 0;
    virtual const char* GetMasterBypassParameterID() const = 0;
    // The host delivers a normalized value (0..1, clamped) to a parameter.
    virtual AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalizedValue) = 0;

    virtual AAX_Result GetNumberOfChunks(int32_t* numChunks) = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) = 0;
    virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) = 0;
    // A block of data the plug-in offers under an identifier; written receives the bytes written.
    virtual AAX_Result GetCustomData(AAX_CTypeID dataBlockID, uint32_t size, void* data, uint32_t* written) = 0;
};

typedef AAX_IEffectParameters* (*AAX_CEffectParametersFactory)(void);

// Owns every parameter handed to it, also one it refuses (a null, one whose identifier is empty,
// longer than AAX_kMaxTextLength, holds a control character or is already used), so that nothing a
// plug-in still points to is deleted before the manager itself goes.
class AAX_CParameterManager
{
public:
    static constexpr int32_t kMaxParameters = 4096;

    AAX_CParameterManager() = default;
    AAX_CParameterManager(const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

    AAX_Result AddParameter(AAX_IParameter* parameter);
    int32_t NumParameters() const { return static_cast<int32_t>(parameters.size()); }
    // Null out of range or when unknown.
    AAX_IParameter* GetParameter(int32_t index) const;
    AAX_IParameter* GetParameterByID(const char* identifier) const;
    // Attached to every parameter, present and added later.
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate);

private:
    std::vector<std::unique_ptr<AAX_IParameter>> parameters;
    std::vector<std::unique_ptr<AAX_IParameter>> refused;
    AAX_IAutomationDelegate* automation = nullptr;
};

// Sends parameter values to context fields as single-value packets: the parameter's real value as a
// 4-byte float, whenever the host delivers a value of the parameter and once after EffectInit.
class AAX_CPacketDispatcher
{
public:
    explicit AAX_CPacketDispatcher(const AAX_CParameterManager& parameters) : parameters(parameters) {}
    AAX_CPacketDispatcher(const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator=(const AAX_CPacketDispatcher&) = delete;

    // The parameter must be in the manager already; one registration per parameter and field.
    AAX_Result RegisterPacket(const char* parameterID, AAX_CFieldIndex field);
    // Posts the packets of one parameter, or of all; the first failed post is the result.
    AAX_Result Dispatch(AAX_IController& controller, const char* parameterID) const;
    AAX_Result DispatchAll(AAX_IController& controller) const;

private:
    struct SRegistration
    {
        std::string parameterID;
        AAX_CFieldIndex field;
    };

    AAX_Result Post(AAX_IController& controller, const SRegistration& registration) const;

    const AAX_CParameterManager& parameters;
    std::vector<SRegistration> registrations;
};

class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    static constexpr AAX_CTypeID kParameterChunkID = AAX_FourCharCode("elck");
    // Ours: the identifier a plug-in gives its master-bypass parameter.
    static constexpr const char* kMasterBypassID = "MasterBypass";

    AAX_CEffectParameters();
    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;
    ~AAX_CEffectParameters() override;

    AAX_Result Initialize(AAX_IController* controller) override;
    AAX_Result SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override;

    int32_t GetNumberOfParameters() const override { return parameterManager.NumParameters(); }
    const AAX_IParameter* GetParameter(int32_t index) const override { return parameterManager.GetParameter(index); }
    const AAX_IParameter* FindParameter(const char* identifier) const override;
    const char* GetMasterBypassParameterID() const override { return kMasterBypassID; }
    AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalizedValue) override;

    // The base's own chunk, 'elck', at index 0: one line per parameter not excluded from it, its
    // identifier, a tab and its normalized value, the text ending in a zero byte. Other identifiers
    // give AAX_ERROR_UNKNOWN_ID, except CompareActiveChunk, which answers not equal for every chunk
    // not its own: a state the base does not know is no state it holds. SetChunk refuses a record
    // whose own identifier field is not 'elck' or whose text is not such lines ending with its zero
    // where the record's size says (a damaged or cut record) and applies nothing of it; lines of
    // identifiers no parameter has are passed over, as a chunk saved by another version of the
    // plug-in has them. A compare answered not equal tells the host why (ReportProblem): the first
    // parameter whose value differs, with both values.
    AAX_Result GetNumberOfChunks(int32_t* numChunks) override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
    // The base offers no data block: nothing written, AAX_ERROR_UNKNOWN_ID.
    AAX_Result GetCustomData(AAX_CTypeID dataBlockID, uint32_t size, void* data, uint32_t* written) override;

protected:
    // Called by Initialize with the controller in place; its result is Initialize's.
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    // Null before Initialize.
    AAX_IController* Controller() const { return controller; }
    AAX_CParameterManager& ParameterManager() { return parameterManager; }
    AAX_CPacketDispatcher& PacketDispatcher() { return packetDispatcher; }
    // Leaves a parameter out of the 'elck' chunk (output values a host need not restore).
    AAX_Result ExcludeParameterFromChunk(const char* identifier);
    // Whether SetChunk would take the 'elck' record, without applying it; a refusal is reported.
    AAX_Result CheckParameterChunk(const AAX_SPlugInChunk& chunk) const;
    // Tells the host why the call it is making fails, or why a compare answers not equal (nothing
    // before Initialize).
    void ReportProblem(const std::string& description) const;

private:
    typedef std::vector<std::pair<std::string, double>> TParameterValues;

    // The values of an 'elck' record; a refusal is reported.
    AAX_Result ReadParameterChunk(const AAX_SPlugInChunk& chunk, TParameterValues& values) const;
    bool IsExcludedFromChunk(const char* identifier) const;
    std::string MakeParameterChunkText() const;
    // Why an 'elck' record differs from the parameters' values, for a person.
    std::string DescribeParameterChunkDifference(const AAX_SPlugInChunk& chunk) const;

    AAX_IController* controller = nullptr;
    AAX_CParameterManager parameterManager;
    AAX_CPacketDispatcher packetDispatcher;
    std::vector<std::string> excludedFromChunk;
};
