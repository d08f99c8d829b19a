#pragma once

#include <gtest/gtest.h>
#include <string>

/// Names each case of a parametrised GoogleTest suite after its `name`, an identifier, so that
/// CTest lists it as Suite.Test/ThatName. The case's printer should print the same name.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
