# Packs the two device packages at build time (cmake -P):
#   -DLIST=file    the files to carry, one path a line (the device program folder's list, or
#                  the fixture folder's)
#   -DSTRIP=tool   strip each file into its copy (empty: copy as it is)
#   -DSTAGE=dir    where the copies that go into the packages are kept
#   -DOUT=dir      where ce5.cab, ce6.cab and packed.txt go
#   -DGCAB=tool -DSETUP_IN=olza.setup.in -DVERSION=a.b.c.d
# A package is made again only when a carried file, the description or the version file changed,
# so that the program embedding it is not linked again for nothing. packed.txt lists each
# carried member with the file that holds its bytes and the file it was made from, for the tests.
cmake_minimum_required(VERSION 3.21)

file(STRINGS "${LIST}" sources)
if(NOT sources)
    message(FATAL_ERROR "pack_device: ${LIST} names no file")
endif()

set(names)
set(changed FALSE)
set(manifest "")
file(MAKE_DIRECTORY "${STAGE}")
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    # A member is a plain name: no path, no "=" (the description's separator), unique, and not
    # one of the package's own two files.
    if(NOT name MATCHES "^[A-Za-z0-9._+-]+$" OR name STREQUAL "olza.ver" OR name STREQUAL "olza.setup")
        message(FATAL_ERROR "pack_device: ${source}: not a name the package can carry")
    endif()
    if(name IN_LIST names)
        message(FATAL_ERROR "pack_device: two files named ${name}")
    endif()
    list(APPEND names "${name}")
    set(copy "${STAGE}/${name}")
    # Made again when the file is newer than its copy; the copy counts as changed only when its
    # bytes did, and is touched so that it is newer than its file from then on.
    if("${source}" IS_NEWER_THAN "${copy}")
        file(REMOVE "${copy}.new")
        if(STRIP)
            execute_process(COMMAND "${STRIP}" --strip-unneeded -o "${copy}.new" "${source}" RESULT_VARIABLE rc)
            if(NOT rc EQUAL 0)
                message(FATAL_ERROR "pack_device: ${STRIP} ${source} failed")
            endif()
        else()
            file(COPY_FILE "${source}" "${copy}.new")
        endif()
        set(same 1)
        if(EXISTS "${copy}")
            execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${copy}.new" "${copy}" RESULT_VARIABLE same)
        endif()
        if(same EQUAL 0)
            file(REMOVE "${copy}.new")
        else()
            file(RENAME "${copy}.new" "${copy}")
            set(changed TRUE)
        endif()
        file(TOUCH_NOCREATE "${copy}")
    endif()
    string(APPEND manifest "${name}\t${copy}\t${source}\n")
endforeach()

# Copies of files no longer carried go.
file(GLOB staged RELATIVE "${STAGE}" "${STAGE}/*")
foreach(name IN LISTS staged)
    if(NOT name IN_LIST names)
        file(REMOVE "${STAGE}/${name}")
        set(changed TRUE)
    endif()
endforeach()

# Writes `content` to `path` unless it holds it already.
function(write_if_different path content)
    if(EXISTS "${path}")
        # Compared as bytes: a text read drops the CR of CR LF.
        file(READ "${path}" old HEX)
        string(HEX "${content}" new)
        if(old STREQUAL new)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${content}")
    set(changed TRUE PARENT_SCOPE)
endfunction()

write_if_different("${OUT}/packed.txt" "${manifest}")
set(lines)
foreach(name IN LISTS names)
    list(APPEND lines "${name}=\\Disk\\Program Files\\olza")
endforeach()
# configure_file turns the template's line ends into CR LF, not those inside a value.
list(JOIN lines "\r\n" files)
foreach(os 5 6)
    set(dir "${OUT}/ce${os}")
    file(MAKE_DIRECTORY "${dir}")
    # The version file: one line ended by CR LF.
    write_if_different("${dir}/olza.ver" "Version ${VERSION}\r\n")
    # configure_file leaves an unchanged description alone.
    file(TIMESTAMP "${dir}/olza.setup" before)
    configure_file("${SETUP_IN}" "${dir}/olza.setup" @ONLY NEWLINE_STYLE CRLF)
    file(TIMESTAMP "${dir}/olza.setup" after)
    set(cab "${OUT}/ce${os}.cab")
    if(changed OR NOT before STREQUAL after OR NOT EXISTS "${cab}")
        set(members "${dir}/olza.setup" "${dir}/olza.ver")
        foreach(name IN LISTS names)
            list(APPEND members "${STAGE}/${name}")
        endforeach()
        file(REMOVE "${cab}.new")
        execute_process(COMMAND "${GCAB}" -c -n "${cab}.new" ${members} RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "pack_device: gcab could not make ${cab}")
        endif()
        file(RENAME "${cab}.new" "${cab}")
    endif()
endforeach()
