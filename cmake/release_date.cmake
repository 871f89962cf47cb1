# SPDX-License-Identifier: MIT
# The release date in the forms the files that carry it want, worked out
# from the one TUMBLEWICK_RELEASE_DATE (YYYY-MM-DD) set beside project():
#
#   TUMBLEWICK_RELEASE_DATE          as given: the metainfo and the manual page
#   TUMBLEWICK_RELEASE_DATE_RFC2822  "Tue, 22 Dec 2026 00:00:00 +0000": the
#                                    Debian changelog

if(NOT TUMBLEWICK_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "TUMBLEWICK_RELEASE_DATE is \"${TUMBLEWICK_RELEASE_DATE}\", not YYYY-MM-DD")
endif()
set(release_year_text ${CMAKE_MATCH_1})
set(release_month_text ${CMAKE_MATCH_2})
set(release_day_text ${CMAKE_MATCH_3})
# Without their leading zeros, so "08" cannot pass for a bad octal number.
string(REGEX REPLACE "^0+([0-9])" "\\1" release_year "${release_year_text}")
string(REGEX REPLACE "^0([0-9])" "\\1" release_month "${release_month_text}")
string(REGEX REPLACE "^0([0-9])" "\\1" release_day "${release_day_text}")
if(release_month LESS 1 OR release_month GREATER 12 OR release_day LESS 1 OR release_day GREATER 31)
  message(FATAL_ERROR "TUMBLEWICK_RELEASE_DATE is \"${TUMBLEWICK_RELEASE_DATE}\", not a date")
endif()

# The day of the week by Zeller's congruence, with January and February
# counted as months 13 and 14 of the year before; 0 is Saturday.
set(zeller_year ${release_year})
set(zeller_month ${release_month})
if(zeller_month LESS 3)
  math(EXPR zeller_month "${zeller_month} + 12")
  math(EXPR zeller_year "${zeller_year} - 1")
endif()
math(EXPR weekday "(${release_day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${release_month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(TUMBLEWICK_RELEASE_DATE_RFC2822
    "${weekday_name}, ${release_day_text} ${month_name} ${release_year_text} 00:00:00 +0000")
