/*
 * Exercises the command adapters, which bind an object to one of its member functions so that a
 * later Execute call reaches it. CBase answers with a trace in its fields or with a plain return
 * value, and the tests bind its methods, execute the commands and check the outcome. Several calls
 * go through the command interfaces, so dispatch from interface to adapter is covered too.
 */
#include "Zelvo/Core/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace CommandsTests {

using namespace Zelvo::Core;

namespace {

class CBase
{
public:
    virtual ~CBase() {}
    virtual void Touch() { calls += "base;"; }
    void Add(int value) { sum += value; }
    void Remember(const std::string& text) { calls += text + ";"; }
    void Peek(int value) const { peeked += value; }
    bool IsPositive(int value) { return value > 0; }
    int Answer() { return 42; }

    std::string calls;
    int sum = 0;
    // Mutable because Peek is const and is bound through a const object, yet has to leave
    // something to check.
    mutable int peeked = 0;
};

class CDerived : public CBase
{
public:
    void Touch() override { calls += "derived;"; }
};

TEST(CommandsTest, BoundVirtualMethodCallsTheMostDerivedOverride)
{
    CDerived object;
    TCommand<CBase> command(&object, &CBase::Touch);
    ICommand& plain = command;
    plain.Execute();
    EXPECT_EQ("derived;", object.calls);
}

TEST(CommandsTest, ArgumentAndResultCommandsPassThrough)
{
    CBase object;
    TArgCommand<CBase, int> add(&object, &CBase::Add);
    TIArgCommand<int>& addInterface = add;
    addInterface.Execute(3);
    addInterface.Execute(4);
    EXPECT_EQ(7, object.sum);

    TReturnCommand<CBase, int> answer(&object, &CBase::Answer);
    EXPECT_EQ(42, static_cast<TIReturnCommand<int>&>(answer).Execute());

    TArgReturnCommand<CBase, bool, int> positive(&object, &CBase::IsPositive);
    TIArgReturnCommand<bool, int>& positiveInterface = positive;
    EXPECT_TRUE(positiveInterface.Execute(1));
    EXPECT_FALSE(positiveInterface.Execute(-1));

    const CBase& constant = object;
    TConstArgCommand<CBase, int> peek(&constant, &CBase::Peek);
    peek.Execute(5);
    EXPECT_EQ(5, object.peeked);
}

TEST(CommandsTest, WrapperPassesTheSameStoredArgumentEveryTime)
{
    CBase object;
    TArgCommandWrapper<TArgCommand<CBase, int>> byValue(TArgCommand<CBase, int>(&object, &CBase::Add), 10);
    byValue.Execute();
    byValue.Execute();
    EXPECT_EQ(20, object.sum);

    const std::string text = "hello";
    // text is declared before the command and outlives it, so the result holds whether the wrapper
    // keeps a copy or a reference.
    ICommand* byReference = new TArgCommandWrapper<TArgCommand<CBase, const std::string&>>(
        TArgCommand<CBase, const std::string&>(&object, &CBase::Remember), text);
    byReference->Execute();
    byReference->Execute();
    delete byReference;
    EXPECT_EQ("hello;hello;", object.calls);
}

} // namespace

} // namespace CommandsTests
