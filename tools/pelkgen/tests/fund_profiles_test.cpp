// The demo's fund and IPO applicants: what an application carries of each fits its field.
#include <gtest/gtest.h>

#include <string>

#include "pelk/gen/fund_profiles.h"
#include "pelk/records/text_room.h"

namespace {

// The rooms of the application record for the applicant's texts the details fill in.
size_t Room(const char* name) {
    for (const auto& room : pelk::records::kFundOrderRoom) {
        if (std::string(room.name) == name) {
            return room.room;
        }
    }
    ADD_FAILURE() << "no room " << name;
    return 0;
}

TEST(FundProfiles, EveryApplicantsDetailsFitTheApplication) {
    pelk::gen::Options options;
    options.seed = 1;
    const auto profiles = pelk::gen::BuildFundProfiles(options);
    ASSERT_FALSE(profiles.empty());
    for (const pelk::gen::FundProfile& p : profiles) {
        SCOPED_TRACE(p.id);
        EXPECT_LE(p.address.size(), 20u) << p.address;  // the application's first address line
        for (const auto& dp : p.dpAccounts) {
            EXPECT_LE(dp.address.size(), 20u) << dp.address;
        }
        EXPECT_LE(p.city.size(), 20u);
        EXPECT_LE(p.lastName.size(), Room("Last Name"));
        EXPECT_LE(p.email.size(), Room("Email"));
        EXPECT_LE(p.pan.size(), Room("PAN"));
        EXPECT_LE(p.contactNo.size(), Room("Contact Number"));
    }
}

}  // namespace
