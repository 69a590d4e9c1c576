# The system information is refused with code 12: the log-on ends with that code and no master
# file is fetched.
set sysinfo.rc 12
end
