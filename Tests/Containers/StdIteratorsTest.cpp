/*
 * Checks iterator adapters that present standard containers through an interface type or a plain
 * value, so that calling code needs to know neither the container nor the stored type. The loops
 * follow one protocol: position with GoToFirst or GoToLast, test IsEnd, read, then step. The
 * containers belong to the tests and must outlive the iterators built over them; a write through
 * an iterator lands in the container itself. A template argument, the converter or the access
 * type, decides how a stored element becomes what is handed out.
 */
#include "Zelvo/Containers/StdIterators.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace StdIteratorsTests {

using namespace Zelvo::Containers;

namespace {

class IValue
{
public:
    virtual int Get() const = 0;
    virtual void Set(int value) = 0;
    virtual ~IValue() {}
};

class CValue : public IValue
{
public:
    explicit CValue(int value = 0) : value(value) {}
    int Get() const override { return value; }
    void Set(int newValue) override { value = newValue; }

private:
    int value;
};

// Stands in for an ownership holder: hands out the object it holds.
struct CHolder
{
    CValue* GetObject() const { return object.get(); }
    std::unique_ptr<CValue> object;
};

typedef std::list<CValue> CValues;
typedef TStd2WaysIterator<IValue, CValues, TPointerToRefConverter> CTwoWays;

TEST(TStd2WaysIterator, WalksAListBothWays)
{
    CValues values{CValue(1), CValue(2), CValue(3)};
    CTwoWays iterator(values);
    EXPECT_TRUE(iterator.IsEnd()); // a new iterator stands at the end

    std::string forward;
    for (iterator.GoToFirst(); !iterator.IsEnd(); iterator.GoToNext())
        forward += std::to_string(iterator.GetCurrent().Get());
    EXPECT_EQ("123", forward);
    iterator.GoToNext(); // stays at the end
    EXPECT_TRUE(iterator.IsEnd());

    std::string backward;
    for (iterator.GoToLast(); !iterator.IsEnd(); iterator.GoToPrevious())
        backward += std::to_string(iterator.GetCurrent().Get());
    EXPECT_EQ("321", backward);

    // Backwards the positions form a ring with the end as one extra place: a step before the first
    // element gives the end, and a further step gives the last element, 3. Forwards there is no
    // such wrap.
    iterator.GoToFirst();
    iterator.GoToPrevious();
    EXPECT_TRUE(iterator.IsEnd());
    iterator.GoToPrevious();
    ASSERT_FALSE(iterator.IsEnd());
    EXPECT_EQ(3, iterator.GetCurrent().Get());

    // The reference leads to the element in the list, not to a copy, so the stored 3 becomes 30.
    iterator.GetCurrent().Set(30);
    EXPECT_EQ(30, values.back().Get());
    iterator.GoToEnd();
    EXPECT_TRUE(iterator.IsEnd());
}

TEST(TStd2WaysIterator, EmptyListStaysAtTheEnd)
{
    CValues none;
    CTwoWays iterator(none);
    iterator.GoToFirst();
    EXPECT_TRUE(iterator.IsEnd());
    iterator.GoToLast();
    EXPECT_TRUE(iterator.IsEnd());
    // With no last element to wrap to, a step back from the end has to stay there.
    iterator.GoToPrevious();
    EXPECT_TRUE(iterator.IsEnd());
}

TEST(TStdIterator, HandsOutTheObjectsOfHolders)
{
    std::list<CHolder*> holders;
    // The list gets bare pointers, so both holders have to stay alive while it is walked. Each
    // holder owns its value through the unique_ptr.
    CHolder a{std::make_unique<CValue>(7)}, b{std::make_unique<CValue>(8)};
    holders.push_back(&a);
    holders.push_back(&b);

    TStdIterator<IValue, std::list<CHolder*>, TOwnershipToRefConverter> iterator(holders);
    int sum = 0;
    for (iterator.GoToFirst(); !iterator.IsEnd(); iterator.GoToNext())
    {
        // The const and the non-const overload must name the same object. The cast to a const
        // IIterator selects the const one, and both addresses are compared as const IValue
        // pointers.
        EXPECT_EQ(static_cast<const IValue*>(&iterator.GetCurrent()),
            &static_cast<const IIterator<IValue>&>(iterator).GetCurrent());
        sum += iterator.GetCurrent().Get();
    }
    EXPECT_EQ(15, sum);
}

TEST(TStdConstIterator, ReadsAConstantList)
{
    const CValues values{CValue(4), CValue(5)};
    std::unique_ptr<IConstIterator<IValue>> iterator(new TStdConstIterator<IValue, CValues, TPointerToRefConverter>(values));
    int sum = 0;
    for (iterator->GoToFirst(); !iterator->IsEnd(); iterator->GoToNext())
        sum += iterator->GetCurrent().Get();
    EXPECT_EQ(9, sum);
}

TEST(TStdConstValueIterator, VisitsEveryKeyOfAHashMapOnce)
{
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < 500; ++i)
        map["key" + std::to_string(i)] = i;

    TStdConstValueIterator<const char*, std::unordered_map<std::string, int>, TStdPairFirstValueAccess> keys(map);
    std::set<std::string> seen;
    int visits = 0;
    // The two counts complement each other: a key visited twice raises the visits above 500, while
    // one visited in place of another leaves them at 500 but makes the set smaller.
    for (keys.GoToFirst(); !keys.IsEnd(); keys.GoToNext(), ++visits)
        seen.insert(keys.GetValue());
    EXPECT_EQ(500, visits);
    EXPECT_EQ(500u, seen.size());

    // std::map orders by key, so "a" comes first although "b" is listed before it.
    std::map<Zelvo::Core::CCharString, int> named{{"b", 2}, {"a", 1}};
    TStdConstValueIterator<const char*, std::map<Zelvo::Core::CCharString, int>, TStdPairFirstValueAccess> names(named);
    names.GoToFirst();
    EXPECT_STREQ("a", names.GetValue()); // keys of the string class hand out their text
    names.GoToNext();
    EXPECT_STREQ("b", names.GetValue());

    std::unordered_map<std::string, int> empty;
    TStdConstValueIterator<const char*, std::unordered_map<std::string, int>, TStdPairFirstValueAccess> none(empty);
    none.GoToFirst();
    EXPECT_TRUE(none.IsEnd());
}

} // namespace

} // namespace StdIteratorsTests
