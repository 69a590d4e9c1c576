# The system parameters are refused with code 5: the log-on window shows the code and takes a
# new log-on; no system information is asked for.
set sysprm.rc 5
end
