# The quick order entry, the order-entry defaults and shortcut dialogs, the order preview and
# the trader limit view.
pelk_ui_sources(EntryRules.cpp EntryDefaultsFile.cpp frmQOrderEntry.cpp frmEntrySet.cpp
                frmMappingQty.cpp frmOrderPreview.cpp frmTraderLmit.cpp)
if(PELK_BUILD_TESTS)
    pelk_ui_test(ui_entry_quick_test
        SOURCES tests/entry_rules_test.cpp tests/quick_windows_test.cpp
                ${PELK_UI_DIR}/core/refdata/tests/Fixtures.cpp
        WINDOWS LIBS pelk::gen pelk::common_testing pelk::dispatcher_client
        DEPENDS Dispatcher SettingStore EventJournal)
    target_include_directories(ui_entry_quick_test PRIVATE ${PELK_UI_DIR}/core/refdata/tests)
    target_compile_definitions(ui_entry_quick_test PRIVATE
        PELK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
endif()
