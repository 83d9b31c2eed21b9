# Checks an include rule over the files the program is built from: the
# sources the build lists (so a file in any folder is seen), the header beside
# each, and every project header they include, followed through.
#   cmake -DROOT=<checkout> -DSOURCES=<file listing the sources> -DRULE=<rule> -P IncludeRules.cmake
# The core's rules:
# no-window:      no file reaches a wx header (run over qv_core's sources only).
# shared-core:    platform/, document/, link/, view/report/ and app/core/
#                 include nothing from editors/ or online/.
# core-windows:   no core file (those folders and every *Model.* file)
#                 includes from ui/, or from view/ or app/ outside view/report/
#                 and app/core/; a window header of editors/ or online/ reaches
#                 wx, which no-window finds.
# platform:       platform/ includes nothing outside itself.
# The windows' rules:
# ui:             ui/ includes nothing from editors/, online/, view/ or app/.
# editors-shared: editors/shared/ includes nothing from another editors/ folder.
# online:         online/ includes nothing from editors/ (the editors open the
#                 online windows; what both use lives in the core or ui/).
# below-app:      editors/, online/ and view/ include nothing from app/ outside
#                 app/core/ (the view asks its host through view/ViewHost.h).
cmake_minimum_required(VERSION 3.25)

set(rules no-window shared-core core-windows platform ui editors-shared online below-app)
if(NOT RULE IN_LIST rules)
    message(FATAL_ERROR "No such rule: '${RULE}'")
endif()
file(STRINGS "${SOURCES}" sources)
if(NOT sources)
    message(FATAL_ERROR "${SOURCES} lists no source: nothing would be checked")
endif()

# Paths inside the checkout are kept relative to it, so the rules can name folders.
function(qv_project_path path result)
    cmake_path(IS_PREFIX ROOT "${path}" NORMALIZE inside)
    if(inside)
        file(RELATIVE_PATH path "${ROOT}" "${path}")
    endif()
    set(${result} "${path}" PARENT_SCOPE)
endfunction()

# True when `file` may not include `target` under the rule (both relative to
# the checkout).
function(qv_breaks_rule file target result)
    set(broken FALSE)
    set(core_folders "^(platform|document|link|view/report|app/core)/")
    if(RULE STREQUAL "shared-core")
        if(file MATCHES "${core_folders}" AND target MATCHES "^(editors|online)/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "core-windows")
        if((file MATCHES "${core_folders}" OR file MATCHES "Model\\.(h|cpp)$")
           AND target MATCHES "^(ui|view|app)/"
           AND NOT target MATCHES "^(view/report|app/core)/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "platform")
        if(file MATCHES "^platform/" AND NOT target MATCHES "^platform/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "ui")
        if(file MATCHES "^ui/" AND target MATCHES "^(editors|online|view|app)/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "editors-shared")
        if(file MATCHES "^editors/shared/" AND target MATCHES "^editors/"
           AND NOT target MATCHES "^editors/shared/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "online")
        if(file MATCHES "^online/" AND target MATCHES "^editors/")
            set(broken TRUE)
        endif()
    elseif(RULE STREQUAL "below-app")
        if(file MATCHES "^(editors|online|view)/" AND target MATCHES "^app/"
           AND NOT target MATCHES "^app/core/")
            set(broken TRUE)
        endif()
    endif()
    set(${result} ${broken} PARENT_SCOPE)
endfunction()

set(queue "")
foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE "${source}")
        set(source "${ROOT}/${source}")
    endif()
    qv_project_path("${source}" file)
    list(APPEND queue "${file}")
    string(REGEX REPLACE "\\.(cpp|c)$" ".h" header "${file}")
    if(NOT header STREQUAL file AND EXISTS "${ROOT}/${header}")
        list(APPEND queue "${header}")
    endif()
endforeach()

set(seen "")
set(faults "")
while(queue)
    list(POP_FRONT queue file)
    if(file IN_LIST seen)
        continue()
    endif()
    list(APPEND seen "${file}")
    if(IS_ABSOLUTE "${file}")
        set(full "${file}")
    else()
        set(full "${ROOT}/${file}")
    endif()
    file(STRINGS "${full}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
        if(target MATCHES "^<([^>]+)>")
            set(included "${CMAKE_MATCH_1}")
            if(RULE STREQUAL "no-window" AND included MATCHES "^wx/")
                set(via "")
                if(DEFINED "from_${file}")
                    set(via "  (included by ${from_${file}})")
                endif()
                list(APPEND faults "${file}: ${line}${via}")
                continue()
            endif()
            # The checkout's root is on the include path: a project header
            # named in angle brackets is found there too.
            if(NOT EXISTS "${ROOT}/${included}" OR IS_DIRECTORY "${ROOT}/${included}")
                continue()
            endif()
            set(beside FALSE)
        elseif(target MATCHES "^\"([^\"]+)\"")
            set(included "${CMAKE_MATCH_1}")
            set(beside TRUE)
        else()
            continue()
        endif()
        # Project headers are named from the checkout's root, a few beside the file.
        get_filename_component(folder "${full}" DIRECTORY)
        if(EXISTS "${ROOT}/${included}")
            qv_project_path("${ROOT}/${included}" next)
        elseif(beside AND EXISTS "${folder}/${included}")
            qv_project_path("${folder}/${included}" next)
        else()
            set(next "")
        endif()
        # The rules name folders of the checkout: a header found beside the
        # file is judged by where it is, one not found by the include's text.
        set(target "${included}")
        if(next)
            set(target "${next}")
        endif()
        qv_breaks_rule("${file}" "${target}" broken)
        if(broken)
            list(APPEND faults "${file}: ${line}")
        endif()
        if(NOT next)
            continue()
        endif()
        if(NOT next IN_LIST seen)
            if(NOT DEFINED "from_${next}")
                set("from_${next}" "${file}")
            endif()
            list(APPEND queue "${next}")
        endif()
    endforeach()
endwhile()

list(LENGTH seen checked)
if(faults)
    # One line each, as they are (an error message would be re-wrapped).
    foreach(fault IN LISTS faults)
        message(NOTICE "${fault}")
    endforeach()
    message(FATAL_ERROR "The sources break the rule '${RULE}'")
endif()
message(STATUS "${checked} files keep the rule '${RULE}'")
