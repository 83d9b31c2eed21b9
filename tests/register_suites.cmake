# Writes the CTest registrations of one GoogleTest program, run after each
# build of it:
#   cmake -DTEST_PROGRAM=... -DOUT=... -DKIND=plain [-DCASE_COST_PERCENT=N] \
#         -P register_suites.cmake
#   cmake -DTEST_PROGRAM=... -DOUT=... -DKIND=window -DON_DISPLAY=... \
#         -DPOOL=... -DWITH_AT_BUS=... -P register_suites.cmake
# One CTest test per test suite (and, for the window tests, kind of run), not
# one per case: every process costs its start, and for a window test the
# toolkit, a display connection and the theme anew; on a loaded machine that
# cost as much as the cases themselves. A suite's cases run in one process
# in the order they are written; its output names each case that failed.
# A test is named by its suite, parameterised suites with their prefix
# (Languages/WholeJobTest): never a space, which would lose the test's time
# in CTest's file of times. Each has a COST, so that in a fresh clone, where
# CTest knows no times yet, the longest start first.
#
# KIND plain (the core, link and simulator tests): SUITE, the program run
# with that suite's cases; CASE_COST_PERCENT (default 100) weighs its cases
# against the window tests' (about a second each).
#
# KIND window, the kinds of run:
#   SUITE           on a bare display
#   SUITE.openbox   under the openbox window manager (labels gui and openbox),
#                   where the manager changes what the suite checks
#   SUITE.dark      the colour suites under the dark theme
#   SUITE.scaled    the label and column fits under a text scale of 1.5
#   SUITE/LANGUAGE  the screen reader's walks, one language each, beside an
#                   accessibility bus of their own
# The unit search dialog's broadcasting tests, the installed program's, the
# reader-heard and Orca's tests are registered apart (tests/gui/CMakeLists.txt).
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed: ${status}")
endif()

# The suites in order, with their cases.
set(suites "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        string(MAKE_C_IDENTIFIER "${suite}" key)
        set(cases_${key} "")
    elseif(line MATCHES "^  ([^ #]+)")
        list(APPEND cases_${key} "${CMAKE_MATCH_1}")
    endif()
endforeach()

set(out "")

# One test: its name, the command before the program, the gtest filter, how
# many cases it runs, and its further properties.
function(register name prefix filter count extra)
    math(EXPR timeout "120 * ${count}")
    if(timeout GREATER 1200)
        set(timeout 1200)
    endif()
    string(APPEND out "add_test([=[${name}]=] ${prefix}[=[${TEST_PROGRAM}]=] "
        "[=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT ${timeout} ${extra})\n")
    set(out "${out}" PARENT_SCOPE)
endfunction()

if(KIND STREQUAL "plain")
    if(NOT CASE_COST_PERCENT)
        set(CASE_COST_PERCENT 100)
    endif()
    foreach(suite IN LISTS suites)
        string(MAKE_C_IDENTIFIER "${suite}" key)
        list(LENGTH cases_${key} count)
        if(count GREATER 0)
            math(EXPR whole "${count} * ${CASE_COST_PERCENT} / 100")
            math(EXPR part "${count} * ${CASE_COST_PERCENT} % 100 + 100")
            string(SUBSTRING "${part}" 1 2 part)
            register("${suite}" "" "${suite}.*" ${count} "COST ${whole}.${part}")
        endif()
    endforeach()
    file(WRITE "${OUT}.new" "${out}")
    file(RENAME "${OUT}.new" "${OUT}")
    return()
endif()

# A window manager changes where a window stands, which window is active and
# where the keys go as windows open and close. The suites below check none of
# that: run on a bare display only. Every other suite runs under openbox too.
set(no_manager_suites
    # Paper: the PDF GTK's file printer writes, read back; owners and modes
    # of the printed file; the words of a failed job's box.
    ReportReadablePaperTest ReportPaperTest ReportPaperPagesTest ReportPaperSheetsTest
    ReportPreviewPrintTest ReportPrintFailureTest PrintToFileTest
    # Pages drawn into a device context, measured there.
    ReportFitTest ReportPagesTest
    # Colours and pictures, read from the display's pixels.
    ThemeContrastTest RibbonLookTest StatusLegendColoursTest SettingsTreePicturesTest
    # Files and what start-up loads, no window road.
    ProfileWriteTest DamagedProfileTest StartUpCostTest ListFillersTest)
# The windows' texts in each language: labels that fit, buttons and access
# keys in the language, no key pressed (the title bar's own fit is
# LabelsFitTest's, which runs under openbox too).
set(no_manager_pattern "LanguageTest$")

# The theme and the text scale are read when GTK starts: copies of the
# suites that measure colours and fits run under the dark theme and the
# larger text.
set(copies dark scaled)
set(dark_suites "^(ThemeContrastTest|RibbonLookTest|StatusLegendColoursTest)$")
set(dark_environment "GTK_THEME=Adwaita:dark")
set(scaled_suites "(LabelsFitTest|ListColumnsFitTest)$")
set(scaled_environment "GDK_DPI_SCALE=1.5")

# A fresh clone orders the suites by their number of cases, about a second
# each; the cases of these each walk a long road (a whole job, the print
# dialog on several sheets, a listing cancelled in its wait box, another
# user's planted folders), ten times that.
set(long_case_suites ReportPaperSheetsTest ReportReadablePaperTest WholeJobTest
    FileBrowserListingCancelTest FileBrowserPlantedFolderTest ProfileNotStoredWalkTest)

set(properties "FIXTURES_REQUIRED gui_displays")
set(bare "[=[${ON_DISPLAY}]=] [=[${POOL}]=] bare ")
set(managed "[=[${ON_DISPLAY}]=] [=[${POOL}]=] wm ")
set(walk "[=[${ON_DISPLAY}]=] [=[${POOL}]=] bare [=[${WITH_AT_BUS}]=] ")

foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(LENGTH cases_${key} count)
    if(count EQUAL 0)
        continue()
    endif()
    if(suite MATCHES "AccessibleWindowsTest$")
        # A fresh clone knows no times yet: the walks start first.
        set(languages "")
        foreach(case IN LISTS cases_${key})
            if(case MATCHES "/([A-Za-z_]+)$")
                list(APPEND languages "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES languages)
        if(languages AND suite MATCHES "/")
            foreach(language IN LISTS languages)
                set(n 0)
                foreach(case IN LISTS cases_${key})
                    if(case MATCHES "/${language}$")
                        math(EXPR n "${n} + 1")
                    endif()
                endforeach()
                math(EXPR cost "10 * ${n}")
                register("${suite}/${language}" "${walk}" "${suite}.*/${language}" ${n}
                    "${properties} LABELS gui COST ${cost}")
            endforeach()
        else()
            math(EXPR cost "10 * ${count}")
            register("${suite}" "${walk}" "${suite}.*" ${count}
                "${properties} LABELS gui COST ${cost}")
        endif()
        continue()
    endif()
    if(suite MATCHES "(Netns|InstalledPackageTest|HeardByReaderTest|OrcaHears[A-Za-z]*Test)$")
        continue()
    endif()
    string(REGEX REPLACE "^.*/" "" bare_name "${suite}")
    set(cost ${count})
    if(bare_name IN_LIST long_case_suites)
        math(EXPR cost "10 * ${count}")
    endif()
    register("${suite}" "${bare}" "${suite}.*" ${count}
        "${properties} LABELS gui COST ${cost}")
    if(NOT bare_name IN_LIST no_manager_suites AND NOT bare_name MATCHES "${no_manager_pattern}")
        register("${suite}.openbox" "${managed}" "${suite}.*" ${count}
            "${properties} LABELS [=[gui;openbox]=] COST ${cost}")
    endif()
    foreach(copy IN LISTS copies)
        if(suite MATCHES "${${copy}_suites}")
            register("${suite}.${copy}" "${bare}" "${suite}.*" ${count}
                "${properties} LABELS gui COST ${cost} ENVIRONMENT [=[${${copy}_environment}]=]")
        endif()
    endforeach()
endforeach()

file(WRITE "${OUT}.new" "${out}")
file(RENAME "${OUT}.new" "${OUT}")
