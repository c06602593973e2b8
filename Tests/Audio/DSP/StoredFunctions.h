#pragma once

#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Serialization/Serializers.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// The function stored with its class identifier in an XML document, as curves are saved, and
// recreated from the document's text through the object factory; null when that fails.
inline std::unique_ptr<Zelvo::Math::IFunction> StoredAndRecreated(const Zelvo::Math::IFunction& function)
{
    using namespace Zelvo::Serialization;
    CXmlDataObject written("Curves", kXmlElements);
    EXPECT_TRUE(written.WriteObject("curve", CTypeSerializer(&function)));
    char* text = nullptr;
    EXPECT_TRUE(written.GetText(text));
    CXmlDataObject parsed("Curves", kXmlElements);
    const bool textParsed = text != nullptr && parsed.Parse(text, static_cast<int>(std::strlen(text)));
    delete[] text;
    EXPECT_TRUE(textParsed);
    TRuntimeDeSerializer<Zelvo::Math::IFunction> reader;
    EXPECT_TRUE(parsed.ReadObject("curve", reader));
    return std::unique_ptr<Zelvo::Math::IFunction>(reader.Detach());
}
