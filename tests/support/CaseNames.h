#pragma once

#include <gtest/gtest.h>
#include <string>
#include <type_traits>

/// Names each case of a parametrised GoogleTest suite after its `name`, an identifier or a
/// function that makes one, so that CTest lists it as Suite.Test/ThatName. The case's printer
/// prints the same name, which CTest shows as the parameter.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        if constexpr (std::is_member_function_pointer_v<decltype(&Case::name)>)
            return info.param.name();
        else
            return info.param.name;
    }
};
