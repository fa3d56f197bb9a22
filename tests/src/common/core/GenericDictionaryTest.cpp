/*
 * Checks that GenericDictionary returns values under the type they were stored with, and that a
 * duplicate key, a missing key and a wrong type each throw a different exception.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "common/GenericDictionary.h"

using quarzo::GenericDictionary;

TEST(GenericDictionaryTest, StoresAndReadsValuesByType) {
    GenericDictionary d;
    d.Add("id", 3);
    d.Add("days", 7);
    EXPECT_EQ(d.GetValue<int>("id"), 3);
    EXPECT_EQ(d.GetValue<int>("days"), 7);
}

TEST(GenericDictionaryTest, FailureRules) {
    GenericDictionary d;
    d.Add("id", 3);
    EXPECT_THROW(d.Add("id", 4), std::invalid_argument);
    EXPECT_EQ(d.GetValue<int>("id"), 3) << "a refused Add leaves the value";
    EXPECT_THROW(d.GetValue<int>("missing"), std::out_of_range);
    EXPECT_THROW(d.GetValue<std::string>("id"), std::bad_any_cast);
}
