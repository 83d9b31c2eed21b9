# Writes the CTest registrations of the window tests, run after each build of
# the test program:
#   cmake -DTEST_PROGRAM=... -DOUT=... -DON_DISPLAY=... -DPOOL=... \
#         -DWITH_AT_BUS=... -P register_window_tests.cmake
# One CTest test per test suite and kind of run, not one per case: every
# process starts the toolkit, a display connection and the theme anew, and on
# a loaded machine that cost as much as the cases themselves. A suite's cases
# run in one process, on one display, in the order they are written; its
# output names each case that failed. The kinds:
#   SUITE           on a bare display
#   SUITE.openbox   under the openbox window manager (labels gui and openbox)
#   SUITE.dark      the colour suites under the dark theme
#   SUITE.scaled    the label and column fits under a text scale of 1.5
#   SUITE/LANGUAGE  the screen reader's walks, one language each, beside an
#                   accessibility bus of their own
# The unit search dialog's broadcasting tests, the installed program's, the
# reader-heard and Orca's tests are registered apart (CMakeLists.txt).
execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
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
set(properties "FIXTURES_REQUIRED gui_displays")

# One test: its name, the display kind, the gtest filter, how many cases it
# runs, its labels and further properties.
function(register name kind filter count labels extra)
    math(EXPR timeout "120 * ${count}")
    if(timeout GREATER 1200)
        set(timeout 1200)
    endif()
    set(command "[=[${ON_DISPLAY}]=] [=[${POOL}]=] ${kind}")
    if(kind STREQUAL "walk")
        set(command "[=[${ON_DISPLAY}]=] [=[${POOL}]=] bare [=[${WITH_AT_BUS}]=]")
    endif()
    string(APPEND out "add_test([=[${name}]=] ${command} [=[${TEST_PROGRAM}]=] "
        "[=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES ${properties} TIMEOUT ${timeout} "
        "LABELS [=[${labels}]=] ${extra})\n")
    set(out "${out}" PARENT_SCOPE)
endfunction()

# The theme and the text scale are read when GTK starts: copies of the
# suites that measure colours and fits run under the dark theme and the
# larger text.
set(copies dark scaled)
set(dark_suites "^(ThemeContrastTest|RibbonLookTest|StatusLegendColoursTest)$")
set(dark_environment "GTK_THEME=Adwaita:dark")
set(scaled_suites "(LabelsFitTest|ListColumnsFitTest)$")
set(scaled_environment "GDK_DPI_SCALE=1.5")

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
                register("${suite}/${language}" walk "${suite}.*/${language}" ${n} "gui"
                    "COST ${cost}")
            endforeach()
        else()
            math(EXPR cost "10 * ${count}")
            register("${suite}" walk "${suite}.*" ${count} "gui" "COST ${cost}")
        endif()
        continue()
    endif()
    if(suite MATCHES "(Netns|InstalledPackageTest|HeardByReaderTest|OrcaHears[A-Za-z]*Test)$")
        continue()
    endif()
    register("${suite}" bare "${suite}.*" ${count} "gui" "COST ${count}")
    register("${suite}.openbox" wm "${suite}.*" ${count} "gui;openbox" "COST ${count}")
    foreach(copy IN LISTS copies)
        if(suite MATCHES "${${copy}_suites}")
            register("${suite}.${copy}" bare "${suite}.*" ${count} "gui"
                "COST ${count} ENVIRONMENT [=[${${copy}_environment}]=]")
        endif()
    endforeach()
endforeach()

file(WRITE "${OUT}.new" "${out}")
file(RENAME "${OUT}.new" "${OUT}")
