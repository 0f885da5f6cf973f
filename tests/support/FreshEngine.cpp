// Every test starts on a fresh engine, as a new process would: made before
// the test (and its fixture) and gone after it. A GameHarness inside a test
// makes its own, nested one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"

namespace {

class FreshEngine : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine_ = std::make_unique<engine::Engine>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine_.reset(); }
    std::unique_ptr<engine::Engine> engine_;
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);  // gtest owns listeners
    return true;
}();

}  // namespace
