# Every switch of the log-on road back to its normal answers.
set user.status -1
set logon.rc 0
set sysprm.rc 0
set instrumentation.flag N
set instapi.rc 0
set sysinfo.rc 0
set margin.rc 0
set chgpwd.rc 0
end
